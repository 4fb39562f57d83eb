#pragma once
// TFrmProblem: one issue with its description, notice and screenshots, and
// the button that repairs it.
#include <vector>

#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/QuelPanel.h"

namespace omk {

class TFrmOMKMain;

class TFrmProblem : public TForm {
 public:
  TFrmProblem(TFrmOMKMain& main, TWinControl* host);

  TQuelPanel pnlright{this, L"pnlright"};
  TQuelLabel lblhint{&pnlright, L"lblhint"};
  TQuelLabel lbldesc{&pnlright, L"lbldesc"};
  TQuelLabel lblhelp{&pnlright, L"lblhelp"};
  TQuelLabel lblnotice{&pnlright, L"lblnotice"};
  TQuelLabel lbllink{&pnlright, L"lbllink"};
  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelImage imgshot{this, L"imgshot"};
  TQuelImage imgoverlay{this, L"imgoverlay"};  // the frame drawn over the screenshot
  TPictureList il1{this, L"il1", 75, 50};
  TQuelListView lv{this, L"lv"};
  TQuelPanel pnlbottom{this, L"pnlbottom"};
  TQuelButton btnback{&pnlbottom, L"btnback"};
  TQuelButton btnfix{&pnlbottom, L"btnfix"};

  // One picture per frame of the issue's screenshot strip (an entry may be empty).
  std::vector<Bitmap32> ShotFrames;
  void FreeShotFrames() { ShotFrames.clear(); }

  // Shows the main window's CurrentIssue.
  void ShowIssue();
  void lvClick(int index);
  void lbllinkClick();
  void btnbackClick();
  void btnfixClick();

 private:
  void PageShow();
  TFrmOMKMain& main_;
  Bitmap32 marker_;  // drawn over the selected thumbnail
};

}  // namespace omk
