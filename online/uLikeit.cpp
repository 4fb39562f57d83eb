/*
 * Builds the Like It window in code and runs it. The constructor lays out headings, rows of
 * clickable two-image pictures and a download button. Each picture is tied to a member that opens
 * a rate, share, follow or download address, with this window as the owner. Execute translates the
 * captions through the host, centres the window on the main window and shows it modally. Escape
 * and the frame's close button both close it.
 */
#include "online/uLikeit.h"

#include "controls/PageStyle.h"
#include "online/LikeitPictures.h"
#include "online/LinkOpening.h"
#include "online/OnlineHost.h"
#include "online/ShareLinks.h"

namespace omk {

namespace {

// Client size in pixels; every control below is placed inside it.
constexpr int kWidth = 668, kHeight = 398;

// Transparent labels in dark text over the page background, then the shared plain style.
void StyleText(TQuelLabel& label) {
  label.SetTransparent(true);
  label.Font.Color = kDarkText;
  StylePlainText(label);
}

}  // namespace

TFrmLikeit::TFrmLikeit(TOnlineHost& host) : TForm(L"FrmLikeit"), host_(host) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(L"Like Orvel Mendkit");
  SetCaption(L"Like Orvel Mendkit");
  fxfrm1.OnCloseClick = [this] { Close(); };
  lbltitle.SetBounds(28, 50, 612, 26);
  StyleHeading(lbltitle, kDarkText);
  lbltitle.SetCaption(L"If you like Orvel Mendkit, please introduce this lovely tool to your beloved.");
  lblinfo.SetBounds(28, 84, 612, 56);
  StyleText(lblinfo);
  lblinfo.SetWordBreak(true);
  lblinfo.SetCaption(
      L"Please share Orvel Mendkit with your family, friends, classmates and colleagues by Email, Blog, Twitter, "
      L"YouTube, Facebook, etc. Well done! You will bring convenience and efficiency to their lives.");
  // The three bold row captions sit 48 pixels apart at y 156, 204 and 252; their pictures start
  // beside them at x 266.
  struct Row {
    TQuelLabel& label;
    const wchar_t* caption;
    int top;
  } rows[] = {{lblrate, L"Rate Orvel Mendkit:", 156}, {lblshare, L"Share Orvel Mendkit:", 204},
              {lblfollow, L"Follow us:", 252}};
  for (Row& row : rows) {
    row.label.SetBounds(28, row.top, 230, 24);
    StyleText(row.label);
    row.label.Font.Style = fsBold;
    row.label.SetCaption(row.caption);
  }
  imgrate.SetBounds(266, 157, 110, 22);
  // Like the icons below, the picture gets two images from the same source, numbered 1 and 2.
  imgrate.SetPicture(RatingPicture(1), RatingPicture(2));
  imgrate.SetHint(L"Rate Orvel Mendkit");
  imgrate.OnClick = [this] { imgrateClick(); };
  // Each entry names its image, picture, hint, position and the member to call on click. Share
  // icons sit at y 200 and follow icons at y 248, each 42 pixels further right than the one
  // before.
  struct Icon {
    TQuelImage& image;
    LikeitIcon picture;
    const wchar_t* hint;
    int left, top;
    void (TFrmLikeit::*click)();
  } icons[] = {{imggmail, LikeitIcon::Mail, L"Share by email", 266, 200, &TFrmLikeit::imggmailClick},
               {imgf, LikeitIcon::Facebook, L"Share on Facebook", 308, 200, &TFrmLikeit::imgfClick},
               {imgt, LikeitIcon::Twitter, L"Share on Twitter", 350, 200, &TFrmLikeit::imgtClick},
               {imgf1, LikeitIcon::Facebook, L"Follow us on Facebook", 266, 248, &TFrmLikeit::imgf1Click},
               {imgt1, LikeitIcon::Twitter, L"Follow us on Twitter", 308, 248, &TFrmLikeit::imgt1Click}};
  for (Icon& icon : icons) {
    icon.image.SetBounds(icon.left, icon.top, 32, 32);
    icon.image.SetPicture(LikeitIconPicture(icon.picture, 1), LikeitIconPicture(icon.picture, 2));
    icon.image.SetHint(icon.hint);
    // Captures the member pointer by value, because the local table is gone once the constructor
    // returns.
    icon.image.OnClick = [this, click = icon.click] { (this->*click)(); };
  }
  // All six clickable pictures, the rating one included, get the hand cursor and hints; the
  // divider is left out.
  for (TQuelImage* image : {&imgrate, &imggmail, &imgf, &imgt, &imgf1, &imgt1}) {
    image->Cursor = IDC_HAND;
    image->SetShowHint(true);
  }
  imgline.SetBounds(28, 304, 612, 1);
  imgline.Stretch = true;
  // A 612 by 1 divider, stretched from a single opaque pixel.
  imgline.SetPicture(Bitmap32(1, 1, ArgbOf(255, 222, 224, 228)));
  lbldownload.SetBounds(28, 322, 420, 44);
  StyleText(lbldownload);
  lbldownload.SetWordBreak(true);
  lbldownload.SetCaption(L"Download more free software from our web site.");
  btndownload.SetBounds(470, 322, 170, 38);
  StyleButton(btndownload, TButtonKind::Primary, L"Free Download");
  btndownload.OnClick = [this] { btndownloadClick(); };
  // Escape marks the key as handled and closes the window; other keys pass on untouched.
  OnKeyDown = [this](WPARAM key, bool& handled) {
    if (key != VK_ESCAPE) return;
    handled = true;
    Close();
  };
  OnShow = [this] {
    if (OnShown) OnShown(*this);
  };
  Loaded();
}

int TFrmLikeit::Execute() {
  host_.TranslateWindow(*this, L"FrmLikeit", true);
  // The caption key here is spelled with a lower-case "caption", and the English text is the
  // fallback.
  const std::wstring caption = host_.Text(L"Translation", L"FrmLikeit.caption", L"Like Orvel Mendkit");
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  fxfrm1.HintClose = host_.Text(L"GUI", L"ButtonClose", L"Close");
  CenterOn(host_.MainHandle());
  return ShowModal(host_.MainHandle());
}

// The mail, Facebook and Twitter share addresses are built from the host's web site; the rate and
// follow addresses take no argument.
void TFrmLikeit::imgrateClick() { OpenWebLink(Handle(), ReviewPageAddress()); }
void TFrmLikeit::imggmailClick() { OpenMailLink(Handle(), RecommendMailAddress(host_.WebSite())); }
void TFrmLikeit::imgfClick() { OpenWebLink(Handle(), FacebookShareAddress(host_.WebSite())); }
void TFrmLikeit::imgtClick() { OpenWebLink(Handle(), TwitterStatusAddress(host_.WebSite())); }
void TFrmLikeit::imgf1Click() { OpenWebLink(Handle(), FacebookLikeBoxAddress()); }
void TFrmLikeit::imgt1Click() { OpenWebLink(Handle(), MakerTwitterAddress()); }
// The download page under the host's site.
void TFrmLikeit::btndownloadClick() { OpenWebLink(Handle(), host_.WebSite() + L"/download.html"); }

}  // namespace omk
