/*
 * Builds and runs page 6, shown after a question is posted. The constructor lays out and styles
 * the controls at fixed unscaled coordinates and wires their handlers, then calls Loaded once
 * everything is set. Each time the page is shown, PageShow takes the newest question's address
 * from the host and retranslates the page. The address label then serves two actions: a click
 * opens it in the outside browser, and the favourite button hands it to the AddFavorite seam, or
 * to AddToFavorites when no seam is set. Back returns to the home page.
 */
#include "forum/uSubmitted.h"

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "forum/QuestionHost.h"
#include "platform/win/Favorites.h"
#include "platform/win/OpenAddress.h"

namespace omk {

namespace {

// Shared by the four plain labels; lblhint gets StyleHeading afterwards in the constructor, on top
// of this.
void StylePlain(TQuelLabel& label) {
  label.SetTransparent(true);
  label.Font.Color = kDarkText;
  StylePlainText(label);
}
}  // namespace

TFrmSubmitted::TFrmSubmitted(TQuestionHost& host, TWinControl* parentPanel, TComponent* owner)
    : TForm(L"FrmSubmitted", parentPanel, owner), host_(host) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  img1.SetBounds(364, 24, 141, 138);
  img1.SetPicture(LoadSkin(L"SOLVED_BADGE"), LoadSkin2x(L"SOLVED_BADGE"));
  // Runs before the per-label settings, so the heading style given to lblhint below is applied
  // after the plain one.
  for (TQuelLabel* l : {&lblhint, &lblwait, &lblurltitle, &lbltrack}) StylePlain(*l);
  lblhint.SetBounds(22, 176, 825, 28);
  lblhint.SetAlignment(taCenter);
  StyleHeading(lblhint, kGreenText);
  lblhint.SetCaption(L"Your problem topic has been successfully submitted.");
  lblwait.SetBounds(22, 208, 825, 22);
  lblwait.SetAlignment(taCenter);
  lblwait.SetCaption(L"Please wait with patience. Normally, you can get solution from us within 1 business day.");
  lblurltitle.SetBounds(30, 252, 150, 22);
  lblurltitle.SetAlignment(taRightJustify);
  lblurltitle.SetCaption(L"Topic URL:");
  lblurl.SetBounds(186, 252, 660, 22);
  lblurl.SetTransparent(true);
  // An '&' in an address is shown as written instead of marking the next character as an
  // accelerator.
  lblurl.ShowAccelChar = false;
  StyleLink(lblurl);
  lblurl.Cursor = IDC_HAND;
  lblurl.OnClick = [this] { lblurlClick(); };
  btnfavorite.SetBounds(186, 282, 260, 32);
  StyleButton(btnfavorite, TButtonKind::Secondary, L"Add your Topic to Favorite");
  btnfavorite.OnClick = [this] { btnfavoriteClick(); };
  lbltrack.SetBounds(60, 328, 750, 60);
  lbltrack.SetWordBreak(true);
  lbltrack.SetCaption(
      L"By viewing \u201CMy question\u201D at the upper right corner, you can track your history of submitted topics. "
      L"The color will change once new replies available.");
  pnlbottom.SetBounds(0, 404, 869, 54);
  pnlbottom.Picture = LoadSkin(L"BOTTOM_BAR");
  btnback.SetBounds(16, 13, 140, 34);
  StyleButton(btnback, TButtonKind::Primary, L"Back");
  btnback.OnClick = [this] { btnbackClick(); };
  OnShow = [this] { PageShow(); };
  Loaded();
}

void TFrmSubmitted::Retranslate() { host_.TranslateWindow(*this, L"FrmSubmitted", false); }

void TFrmSubmitted::PageShow() {
  // The topic just posted is the last of My questions.
  const std::wstring address = host_.LastQuestionAddress();
  // With no address, the caption from an earlier showing stays. Retranslate runs on every showing,
  // not only when the page is built.
  if (!address.empty()) lblurl.SetCaption(address);
  Retranslate();
}

void TFrmSubmitted::lblurlClick() { OpenOutsideAddress(host_.MainHandle(), lblurl.Caption()); }

void TFrmSubmitted::btnfavoriteClick() {
  const std::wstring address = lblurl.Caption();
  // Nothing is offered while the label holds no address.
  if (address.empty()) return;
  // What the shell answers is not looked at: it asks the user itself.
  if (AddFavorite)
    AddFavorite(address);
  else
    AddToFavorites(address);
}

void TFrmSubmitted::btnbackClick() { host_.SwitchPage(kHomePage); }

}  // namespace omk
