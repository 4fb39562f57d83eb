/*
 * Builds the About box in code and runs it. The constructor places fixed-position labels on a
 * frame, styles them and wires their clicks. Execute translates the captions through the host,
 * centres the box on the main window and runs it modally. FormShow sets the name list's font and
 * the version text each time the box appears. The frame's close button and OK both go through
 * btnokClick.
 */
#include "online/uAbout.h"

#include <algorithm>

#include "controls/Canvas32.h"
#include "controls/PageStyle.h"
#include "online/LinkOpening.h"
#include "online/OnlineHost.h"
#include "online/ShareLinks.h"

namespace omk {

namespace {

// Client size in pixels; the frame covers all of it, and every row and the button are placed
// inside it.
constexpr int kWidth = 499, kHeight = 290;

// The people who translated the product.
constexpr wchar_t kTranslators[] =
    L"Amelie Brandt, Bruno Castellan, Chen Weiling, Dario Fontana, Elif Sarac, Fabienne Morel, Gustavo Reis, "
    L"Hana Kobayashi, Ilya Voronin, Jonas Lindqvist, Karolina Nowak, Luis Ortega, Marta Sousa, Nikolai Petrov, "
    L"Olivia Hart, Pieter de Wit, Quentin Marchal, Rosa Delgado, Sakura Mori, Tomasz Zielinski, Ugo Bellini, "
    L"Vera Kuznetsova, Wang Haoran, Xavier Dupont, Yusuf Demir, Zofia Kaminska, Anja Vogel, Bianca Ferri, "
    L"Carlos Mendes, Dmitri Orlov";

// Link rows get the link style and a hand cursor; plain rows get the dark text colour before the
// shared plain-text style.
void StyleRow(TQuelLabel& label, bool link) {
  label.SetTransparent(true);
  if (link) {
    StyleLink(label);
    label.Cursor = IDC_HAND;
  } else {
    label.Font.Color = kDarkText;
    StylePlainText(label);
  }
}

}  // namespace

TFrmAbout::TFrmAbout(TOnlineHost& host) : TForm(L"FrmAbout"), host_(host) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(L"About");
  SetCaption(L"About");
  fxfrm1.OnCloseClick = [this] { btnokClick(); };
  // Each row puts a caption at x 24 and its value at x 178, 24 pixels below the row before; only
  // the support and home-page values are links.
  struct Row {
    TQuelLabel& title;
    const wchar_t* caption;
    TQuelLabel& value;
    bool link;
    int top;
  } rows[] = {{lblver, L"Current Version:", lblverinfo, false, 44},
              {lblemail, L"Support Email:", lblsupport, true, 68},
              {lblhome, L"Home Page:", lblweb, true, 92}};
  for (Row& row : rows) {
    row.title.SetBounds(24, row.top, 150, 22);
    StyleRow(row.title, false);
    row.title.SetCaption(row.caption);
    row.value.SetBounds(178, row.top, 297, 22);
    StyleRow(row.value, row.link);
    // With ShowAccelChar off, an ampersand in a value is drawn as it is rather than taken as an
    // accelerator.
    row.value.ShowAccelChar = false;
  }
  lblsupport.SetCaption(SupportMailAddress());
  lblsupport.OnClick = [this] { lblsupportClick(); };
  // The label shows the site's name, while the click handler opens the full site address.
  lblweb.SetCaption(SiteName(host_.WebSite()));
  lblweb.OnClick = [this] { lblwebClick(); };
  lblthanks.SetBounds(24, 122, 451, 22);
  StyleRow(lblthanks, false);
  lblthanks.Font.Style = fsBold;
  lblthanks.SetCaption(L"Thanks to the following people for their contributions");
  lbl.SetBounds(24, 144, 451, 100);
  StyleRow(lbl, false);
  lbl.SetWordBreak(true);
  lbl.ShowAccelChar = false;
  lbl.SetCaption(kTranslators);
  btnok.SetBounds(201, 250, 96, 32);
  StyleButton(btnok, TButtonKind::Primary, L"OK");
  btnok.Default = true;
  // Default and Cancel are both set, so Enter and Escape both act as OK.
  btnok.Cancel = true;
  btnok.OnClick = [this] { btnokClick(); };
  OnShow = [this] { FormShow(); };
  Loaded();
}

int TFrmAbout::Execute() {
  host_.TranslateWindow(*this, L"FrmAbout", false);
  // Caption and close hint come from the host's text tables, with the English text as the
  // fallback.
  const std::wstring caption = host_.Text(L"Translation", L"FrmAbout.Caption", L"About");
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  fxfrm1.HintClose = host_.Text(L"GUI", L"ButtonClose", L"Close");
  CenterOn(host_.MainHandle());
  return ShowModal(host_.MainHandle());
}

void TFrmAbout::FormShow() {
  // The names one point smaller than the window's font; then the version.
  lbl.Font.Size = std::max(1, lblthanks.Font.Size - 1);
  lbl.Invalidate();
  lblverinfo.SetCaption(host_.VersionText());
  // OnShown is optional and runs last, so a listener sees the version already filled in.
  if (OnShown) OnShown(*this);
}

// The About box has no owner for its links: they outlive it.
void TFrmAbout::lblsupportClick() { OpenMailLink(nullptr, SupportMailLink()); }

// A slash is appended so the site opens at its root.
void TFrmAbout::lblwebClick() { OpenWebLink(nullptr, host_.WebSite() + L"/"); }

void TFrmAbout::btnokClick() {
  // Only a result that is still unset becomes mrOk; when the box is not shown modally it is closed
  // directly.
  if (ModalResult == mrNone) ModalResult = mrOk;
  if (!IsModal()) Close();
}

}  // namespace omk
