/*
 * Builds the page shown once a problem is solved: a badge, a heading, a thin divider, three share
 * links, a "What changed" link and a Back button, laid out at fixed 96-DPI positions inside the
 * host panel. Each share link's address is built when clicked, from the main window's web site. On
 * every showing the page is translated again, and the changes link is shown only when the main
 * window holds a journal of the last repair. Back returns the main window to the home page.
 */
#include "shell/main/uComplete.h"

#include <utility>

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "online/LinkOpening.h"
#include "online/ShareLinks.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"
#include "shell/main/uMain.h"

namespace omk {


TFrmComplete::TFrmComplete(TFrmOMKMain& main, TWinControl* host)
    : TForm(L"FrmComplete", host, &main), main_(main) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  img1.SetBounds(364, 40, 141, 138);
  img1.SetPicture(LoadSkin(L"SOLVED_BADGE"), LoadSkin2x(L"SOLVED_BADGE"));
  lblhint.SetBounds(22, 200, 825, 33);
  lblhint.SetAlignment(taCenter);
  StyleHeading(lblhint, kGreenText);
  lblhint.SetCaption(L"Congratulations! Your problem has been solved successfully.");
  imgline.SetBounds(24, 256, 825, 1);
  imgline.Stretch = true;
  // A single grey pixel stretched over 825 x 1 draws the divider line.
  imgline.SetPicture(Bitmap32(1, 1, ArgbOf(255, 222, 224, 228)));
  // Room for "Share to:" in every language; the links follow.
  lblshare.SetBounds(24, 270, 120, 20);
  lblshare.SetTransparent(true);
  lblshare.Font.Style = fsBold;
  StylePlainText(lblshare);
  lblshare.SetCaption(L"Share to:");
  // Links sit at 150, 240 and 330: 80 wide, with a 10-pixel gap from each step of 90.
  int left = 150;
  struct Link {
    TQuelLabel* label;
    const wchar_t* caption;
    std::wstring (*address)(const std::wstring& web_site);
  } links[] = {{&lblfacebook, L"Facebook", FacebookShareAddress},
               {&lbltwitter, L"Twitter", TwitterStatusAddress},
               {&lblgoogle, L"Google+", GooglePlusShareAddress}};
  for (const Link& link : links) {
    link.label->SetBounds(left, 270, 80, 20);
    link.label->SetTransparent(true);
    StyleLink(*link.label);
    link.label->SetCaption(link.caption);
    // The address function is captured per link, and web_site is read at click time, so later
    // changes to Servers are followed.
    link.label->OnClick = [this, address = link.address] { OpenWebLink(Handle(), address(main_.Servers.web_site)); };
    left += 90;
  }
  // Right-aligned so its text ends at 845, the divider's right edge less four.
  lblchanges.SetBounds(845 - 220, 270, 220, 20);
  lblchanges.SetTransparent(true);
  lblchanges.SetAlignment(taRightJustify);
  StyleLink(lblchanges);
  lblchanges.SetCaption(L"What changed");
  lblchanges.OnClick = [this] { main_.ShowChanges(main_.LastJournal); };
  pnlbottom.SetBounds(0, 404, 869, 54);
  pnlbottom.Picture = LoadSkin(L"BOTTOM_BAR");
  btnback.SetBounds(16, 13, 140, 34);
  StyleButton(btnback, TButtonKind::Primary, L"Back to Main");
  btnback.OnClick = [this] { btnbackClick(); };
  // The page's own action keeps the first focus; the share links come before it in reading order.
  ActiveControl = &btnback;
  // The caption is set after TranslateForm so the text from the "Changes" section is the one that
  // stays.
  OnShow = [this] {
    TranslateFormOptions options;
    options.label_hints = false;
    TranslateForm(*this, L"FrmComplete", options);
    lblchanges.SetCaption(Translate(L"Changes", L"WhatChanged", L"What changed"));
    lblchanges.SetVisible(!main_.LastJournal.empty());
  };
  Loaded();
}

void TFrmComplete::btnbackClick() { main_.SwitchPage(pgHomeNo); }

}  // namespace omk
