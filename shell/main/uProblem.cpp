/*
 * Builds the page that presents one detected issue. On the left is a panel with the issue's
 * translated description and notice. On the right is a screenshot with a row of thumbnails under
 * it. A bottom bar holds Back and Fix Now. The constructor only lays out and styles the controls;
 * the page is filled each time it is shown, when PageShow runs the form translation and hands it
 * ShowIssue as its last step. ShowIssue reads the main window's CurrentIssue and cuts its
 * screenshot into ShotFrames, and lvClick later switches imgshot between those frames by thumbnail
 * index.
 */
#include "shell/main/uProblem.h"

#include <windows.h>

#include "controls/Picture.h"
#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/CompanionPicture.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "platform/win/FileSystem.h"
#include "shell/win/TranslateForm.h"

namespace omk {

namespace {

// Paints a frame of the given thickness along the bitmap's own edges as four filled strips (top,
// bottom, left, right), so the corners are painted twice; with thickness 1 on the 450x300 overlay
// only the outermost row and column on each side change.
void Border(Bitmap32& b, int thickness, uint32_t colour) {
  const int w = b.Width(), h = b.Height();
  b.FillRect({0, 0, w, thickness}, colour);
  b.FillRect({0, h - thickness, w, h}, colour);
  b.FillRect({0, 0, thickness, h}, colour);
  b.FillRect({w - thickness, 0, w, h}, colour);
}


}  // namespace

TFrmProblem::TFrmProblem(TFrmOMKMain& main, TWinControl* host) : TForm(L"FrmProblem", host, &main), main_(main) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  pnlright.SetBounds(0, 0, 338, 405);
  // Carries the blue header bands behind the white captions lblhint and lblhelp.
  pnlright.Picture = LoadSkin(L"PROBLEM_PANEL");
  // lbllink is kept out of the plain-text styling because StyleLink gives it its own look further
  // down.
  for (TQuelLabel* l : {&lblhint, &lbldesc, &lblhelp, &lblnotice, &lbllink, &lbltitle}) {
    l->SetTransparent(true);
    l->Font.Color = kDarkText;
    if (l != &lbllink) StylePlainText(*l);
  }
  lblhint.SetBounds(27, 1, 300, 24);
  lblhint.Font.Style = fsBold;
  lblhint.Font.Color = kWhite;
  lblhint.SetCaption(L"The phenomena below ever happened to your PC?");
  lbldesc.SetBounds(8, 30, 321, 104);
  lbldesc.SetWordBreak(true);
  lblhelp.SetBounds(27, 140, 300, 24);
  lblhelp.Font.Style = fsBold;
  lblhelp.Font.Color = kWhite;
  lblhelp.SetCaption(L"Notice");
  lblnotice.SetBounds(8, 169, 321, 176);
  lblnotice.SetWordBreak(true);
  lbllink.SetBounds(30, 360, 278, 25);
  lbllink.SetAlignment(taCenter);
  StyleLink(lbllink);
  lbllink.SetCaption(L"Click here to read tutorials related. ");
  lbllink.SetVisible(false);
  lbllink.OnClick = [this] { lbllinkClick(); };
  lbltitle.SetBounds(384, 2, 450, 22);
  imgshot.SetBounds(384, 31, 450, 300);
  imgshot.Center = true;
  imgoverlay.SetBounds(384, 31, 450, 300);
  // The overlay covers imgshot exactly and starts filled with 0; only its 1-pixel edge is painted,
  // so the screenshot under it stays visible inside the grey frame.
  Bitmap32 overlay(450, 300, 0);
  Border(overlay, 1, ArgbOf(255, 205, 208, 214));
  imgoverlay.SetPicture(overlay);
  lv.SetBounds(384, 338, 450, 60);
  lv.Color = kPageBackground;
  lv.TileWidth = 75;
  lv.TileHeight = 50;
  // One row of 50-pixel thumbnails with the marker 5 pixels above them fills
  // the list's 60 pixels; a margin of 10 above and below would need 70 and
  // bring a scroll bar that scrolls by 10 pixels.
  lv.TileMargin = 5;
  lv.TextMargin = 0;
  lv.Images = &il1;
  // 55 pixels tall: the 50-pixel thumbnail plus the 5 pixels above it that the TileMargin leaves,
  // framed by a 2-pixel blue border.
  marker_ = Bitmap32(75, 55, 0);
  Border(marker_, 2, ArgbOf(255, 13, 162, 231));
  // Every tile is drawn here (handled is always set). The thumbnail is stretched into a 75x50 box
  // scaled by lv.Scale, or the box is filled light grey when il1 has no picture for the item's
  // ImageIndex. The selected tile also gets marker_, stretched from 5 scaled pixels above the tile
  // down to the thumbnail's bottom.
  lv.OnDrawItem = [this](TCanvas32& canvas, const TListItem& item, int index, RECT rect, unsigned, bool& handled) {
    handled = true;
    const Bitmap32& thumb = il1.Picture(item.ImageIndex);
    if (!thumb.Empty())
      canvas.Pixels().DrawStretched(thumb, {rect.left, rect.top, rect.left + lv.Scale(75), rect.top + lv.Scale(50)});
    else
      canvas.Pixels().FillRect({rect.left, rect.top, rect.left + lv.Scale(75), rect.top + lv.Scale(50)},
                               ArgbOf(255, 230, 232, 236));
    if (index == lv.ItemIndex())
      canvas.Pixels().DrawStretched(marker_, {rect.left, rect.top - lv.Scale(5), rect.left + lv.Scale(75),
                                              rect.top + lv.Scale(50)});
  };
  lv.OnItemClick = [this](int index) { lvClick(index); };
  lbltitle.FocusControl = &lv;  // the issue's title names its screenshots for screen readers
  pnlbottom.SetBounds(0, 404, 869, 54);
  pnlbottom.Picture = LoadSkin(L"BOTTOM_BAR");
  btnback.SetBounds(16, 13, 140, 34);
  StyleButton(btnback, TButtonKind::Primary, L"Back");
  btnback.OnClick = [this] { btnbackClick(); };
  btnfix.SetBounds(717, 11, 140, 34);
  StyleButton(btnfix, TButtonKind::Primary, L"Fix Now");
  btnfix.OnClick = [this] { btnfixClick(); };
  // The page is filled on every show rather than once in the constructor, so it follows whichever
  // issue the main window has current at that moment.
  OnShow = [this] { PageShow(); };
  Loaded();
}

void TFrmProblem::PageShow() {
  TranslateFormOptions options;
  // ShowIssue is handed to TranslateForm as its last step rather than called here; the font
  // argument is not used.
  options.last_steps = [this](const TFont&) { ShowIssue(); };
  TranslateForm(*this, L"FrmProblem", options);
}

void TFrmProblem::ShowIssue() {
  TFixObject* issue = main_.CurrentIssue;
  // With no current issue or no FixHelper the page is left as it was, still showing the previous
  // issue's texts and pictures.
  if (!issue || !main_.FixHelper()) return;
  // A missing ImageFile skips the screenshot but still fills the texts and the thumbnail list
  // below.
  if (IsRegularFile(issue->ImageFile)) {
    Bitmap32 picture = LoadPicture(issue->ImageFile);
    // A single picture is shown as is. For several frames the picture is cut by SliceFrame: an
    // ImageCount of 3 gives ShotFrames[0..2], and frame 0 is shown. An unreadable file or an
    // ImageCount of 0 or less leaves imgshot and ShotFrames untouched.
    if (issue->ImageCount == 1) {
      // This return also skips the captions and thumbnails below, so they keep the previous
      // issue's content.
      if (picture.Empty()) return;  // an unreadable single picture ends here
      imgshot.SetPicture(picture);
      // Emptying ShotFrames makes lvClick ignore every thumbnail of a single-picture issue,
      // instead of switching to frames left over from an earlier issue.
      FreeShotFrames();
    } else if (!picture.Empty() && issue->ImageCount > 0) {
      ShotFrames.assign(static_cast<size_t>(issue->ImageCount), Bitmap32());
      for (int i = 0; i < issue->ImageCount; ++i) ShotFrames[static_cast<size_t>(i)] = SliceFrame(picture, issue->ImageCount, i);
      if (!ShotFrames[0].Empty()) imgshot.SetPicture(ShotFrames[0]);
    }
    imgshot.Invalidate();
  }
  lbldesc.SetCaption(Translate(L"PCIssues", issue->TranDesc, issue->DefDesc));
  lblnotice.SetCaption(Translate(L"PCIssues", issue->TranNotice, issue->DefNotice));
  lbltitle.SetCaption(Translate(L"PCIssues", issue->TranTitle, issue->DefTitle));
  // The link label is shown only when the issue has a ReadLink to open.
  lbllink.SetVisible(!issue->ReadLink.empty());
  lv.Clear();
  il1.Clear();
  if (!issue->ImageFile.empty()) AddPictureFile(il1, CompanionPath(issue->ImageFile, L"s_"));
  for (int i = 0; i < issue->ImageCount; ++i) {
    TListItem item;
    // One tile per frame; a tile whose index has no thumbnail in il1 gets -1, which the draw
    // handler paints as the grey box.
    item.ImageIndex = il1.Count() > i ? i : -1;
    lv.AddItem(item);
  }
  // Selecting tile 0 puts the marker on the frame that imgshot shows first.
  if (lv.Count() > 0) lv.SetItemIndex(0);
  lv.Invalidate();
}

void TFrmProblem::lvClick(int index) {
  // Indices outside ShotFrames are ignored. An empty frame also leaves the current picture in
  // place.
  if (index < 0 || index >= static_cast<int>(ShotFrames.size())) return;
  const Bitmap32& frame = ShotFrames[static_cast<size_t>(index)];
  if (!frame.Empty()) imgshot.SetPicture(frame);
}

void TFrmProblem::lbllinkClick() {
  // Does nothing when no issue is current or it has no ReadLink; the label is hidden in the latter
  // case anyway.
  if (main_.CurrentIssue && !main_.CurrentIssue->ReadLink.empty()) OpenAddress(nullptr, main_.CurrentIssue->ReadLink);
}

void TFrmProblem::btnbackClick() { main_.SwitchPage(pgHomeNo); }

void TFrmProblem::btnfixClick() { main_.ConfirmAndFix(); }

}  // namespace omk
