#include "shell/main/uHome.h"

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "online/AdRequest.h"
#include "online/UAd.h"
#include "shell/main/CompanionPicture.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {

namespace {

// The built-in tile picture for issues without their own.
Bitmap32 DefaultTilePicture() {
  Bitmap32 picture(200, 150, ArgbOf(255, 236, 242, 248));
  for (int y = 0; y < 150; ++y)
    picture.FillRect({0, y, 200, y + 1}, ArgbOf(255, uint8_t(226 - y / 6), uint8_t(236 - y / 8), 248));
  picture.FillRect({70, 40, 130, 100}, ArgbOf(255, 26, 102, 162));
  picture.FillRect({80, 50, 120, 90}, ArgbOf(255, 255, 255, 255));
  picture.FillRect({96, 58, 104, 76}, ArgbOf(255, 26, 102, 162));
  picture.FillRect({96, 80, 104, 86}, ArgbOf(255, 26, 102, 162));
  return picture;
}
// A tile's frame at scale times its 96-DPI size: a border of two pixels
// around the 200 x 150 picture and its caption.
Bitmap32 TileFrame(uint32_t border, int scale) {
  const int w = 208 * scale, h = 164 * scale, t = 2 * scale;
  Bitmap32 frame(w, h, 0);
  frame.FillRect({0, 0, w, t}, border);
  frame.FillRect({0, h - t, w, h}, border);
  frame.FillRect({0, 0, t, h}, border);
  frame.FillRect({w - t, 0, w, h}, border);
  return frame;
}
}  // namespace

TFrmHome::TFrmHome(TFrmOMKMain& main, TWinControl* host) : TForm(L"FrmHome", host, &main), main_(main) {
  SetBounds(0, 0, 869, 458);
  Color = kPageBackground;
  pnlcenter.SetBounds(0, 0, 660, 457);
  pnlcenter.Color = kPageBackground;
  lblhint.SetBounds(16, 12, 600, 28);
  StyleHeading(lblhint, kDarkText);
  lblhint.SetCaption(L"Ever encountered the following problems?");
  imglv.Add(DefaultTilePicture());
  lv.SetBounds(1, 50, 660, 408);
  lv.Color = kPageBackground;
  lv.TileWidth = 200;
  lv.TileHeight = 200;
  lv.TileMargin = 12;
  lv.TextMargin = 10;
  lv.Images = &imglv;
  // Tile captions are links: link blue, link hover under the mouse or pressed.
  lv.Font.Color = kLinkBlue;
  lv.HotFont.Color = kLinkHover;
  lv.OnItemClick = [this](int index) { lvClick(index); };
  lblhint.FocusControl = &lv;  // the heading names the tiles for screen readers
  for (uint32_t border : {ArgbOf(255, 222, 224, 228), ArgbOf(255, 13, 162, 231)})
    il1.Add(TileFrame(border, 1), TileFrame(border, 2));
  lv.OnDrawItem = [this](TCanvas32& canvas, const TListItem&, int, RECT rect, unsigned state, bool&) {
    // The tile frame goes under the tile: its border shows around the picture.
    // Its place and size follow the tiles when they are scaled for the DPI.
    const DpiPicture& frame = il1.Sharp((state & isHot) ? 1 : 0);
    if (frame.Empty()) return;
    const int left = rect.left - lv.Scale(4), top = rect.top + lv.Scale(1);
    frame.DrawInto(canvas.Pixels(), {left, top, left + lv.Scale(frame.Width()), top + lv.Scale(frame.Height())},
                   lv.Dpi());
  };
  pnlright.SetBounds(660, 0, 209, 458);
  pnlright.Picture = LoadSkin(L"PAGE_BACKGROUND");
  lblask.SetBounds(11, 29, 190, 89);
  lblask.SetTransparent(true);
  lblask.SetWordBreak(true);
  lblask.Font.Color = kDarkText;
  StylePlainText(lblask);
  lblask.SetCaption(L"Seek help in our forum if no solution for your problem found here.");
  btnsubmit.SetBounds(12, 124, 188, 46);
  StyleButton(btnsubmit, TButtonKind::Primary, L"Seek Answers");
  btnsubmit.OnClick = [this] { btnsubmitClick(); };
  pnlad.SetBounds(4, 355, 200, 100);
  // The colour of the right panel's background where the box lies, so that
  // the box does not show while it has no advertisement.
  pnlad.Color = RGB(243, 245, 249);
  imgad.SetBounds(0, 0, 200, 100);
  tmrad.SetEnabled(false);
  tmrad.OnTimer = [this] { tmradTimer(); };
  tmrscan.SetEnabled(false);
  tmrscan.OnTimer = [this] { tmrscanTimer(); };
  OnShow = [this] { PageShow(); };
  Loaded();
  BuildIssueList();
}

void TFrmHome::BuildIssueList() {
  TFixHelper* helper = main_.FixHelper();
  if (!helper) return;
  lv.Clear();
  for (int i = 0; i < helper->IssueCount(); ++i) {
    TFixObject* issue = helper->IssueAt(i);
    if (!issue) continue;
    TListItem item;
    item.Caption = Translate(L"PCIssues", issue->TranTitle, issue->DefTitle);
    item.ImageIndex = -1;
    if (!issue->ImageFile.empty()) item.ImageIndex = AddPictureFile(imglv, CompanionPath(issue->ImageFile, L"m_"));
    if (item.ImageIndex < 0) item.ImageIndex = 0;
    item.Data = issue;
    lv.AddItem(item);
  }
  ShowBadges();
  lv.Invalidate();
}

void TFrmHome::Retranslate() {
  TranslateForm(*this, L"FrmHome");
  BuildIssueList();
}

void TFrmHome::PageShow() {
  TranslateForm(*this, L"FrmHome");
  if (!shownOnce_) {
    shownOnce_ = true;
    tmrad.SetEnabled(true);
    // Its tick comes after the first paint: the window shows without waiting.
    tmrscan.SetEnabled(true);
  }
  // Back from a repair: its tile follows the check made after it.
  ShowBadges();
}

TFrmHome::~TFrmHome() {
  tmrad.SetEnabled(false);
  tmrscan.SetEnabled(false);
}

void TFrmHome::tmrscanTimer() {
  tmrscan.SetEnabled(false);
  TFixHelper* helper = main_.FixHelper();
  if (!helper || scan_.Running()) return;
  std::vector<const TFixObject*> issues;
  std::vector<TIssueType> types;
  for (int i = 0; i < helper->IssueCount(); ++i) {
    if (const TFixObject* issue = helper->IssueAt(i)) {
      issues.push_back(issue);
      types.push_back(issue->FixType);
    }
  }
  scan_.Start(std::move(types),
              [this, issues](const IssueScan::Findings& found) { ScanFinished(issues, found); });
}

void TFrmHome::ScanFinished(const std::vector<const TFixObject*>& issues, const IssueScan::Findings& found) {
  for (size_t i = 0; i < issues.size() && i < found.size(); ++i) found_[issues[i]] = found[i];
  scanned_ = true;
  ShowBadges();
}

void TFrmHome::ShowBadges() {
  const std::wstring label = Translate(L"Message", L"ProblemFound", L"Found on this PC:");
  for (int i = 0; i < lv.Count(); ++i) {
    const auto* issue = static_cast<const TFixObject*>(lv.Item(i).Data);
    if (!issue) continue;
    // A repair's own check is newer than the scan, which ran at the start.
    Detection latest = issue->Recheck;
    if (latest.State == DetectState::Unknown) {
      auto it = found_.find(issue);
      if (it != found_.end()) latest = it->second;
    }
    const bool present = latest.State == DetectState::Present;
    const std::wstring text = present ? label + L" " + latest.Evidence : std::wstring();
    const TListItem& now = lv.Item(i);
    if (now.Badge == present && now.Hint == text && now.Description == text) continue;
    TListItem item = now;
    item.Badge = present;
    item.Hint = text;
    item.Description = text;
    lv.SetItem(i, std::move(item));
  }
}

void TFrmHome::tmradTimer() {
  tmrad.SetEnabled(false);
  if (adReader_) return;
  adReader_ = std::make_unique<TOrvelADReader>(
      main_.VersionText, main_.DataFolder + kAdFolderName, main_.LanguageName, main_.Servers.ad_host,
      [this](TOrvelADReader&, TagOrvelAdInfo& item) { imgad.ShowItem(item); });
  adReader_->LoadConfig();
  adReader_->Start();
}

void TFrmHome::lvClick(int index) {
  if (index < 0 || index >= lv.Count()) return;
  main_.CurrentIssue = static_cast<TFixObject*>(lv.Item(index).Data);
  main_.SwitchPage(pgProblemNo);
}

void TFrmHome::btnsubmitClick() { main_.SeekAnswers(L""); }

}  // namespace omk
