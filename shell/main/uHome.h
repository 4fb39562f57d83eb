#pragma once
// TFrmHome: the home page, one tile per catalogued issue, the way to ask for
// help when no tile fits, and the advertisement area. Once the page has
// painted for the first time, every issue's detector runs in the background;
// the tiles of problems found on this PC wear a badge, with what was found
// as their hint and description. After a repair a tile follows the check
// the repair made.
#include <map>
#include <memory>
#include <vector>

#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/QuelPanel.h"
#include "controls/Timer.h"
#include "online/AdImage.h"
#include "repair/IssueScan.h"

namespace omk {

class TFrmOMKMain;
class TOrvelADReader;
class TFixObject;

class TFrmHome : public TForm {
 public:
  TFrmHome(TFrmOMKMain& main, TWinControl* host);
  ~TFrmHome() override;

  TQuelPanel pnlcenter{this, L"pnlcenter"};
  TQuelLabel lblhint{&pnlcenter, L"lblhint"};
  TPictureList imglv{this, L"imglv", 200, 150};
  TQuelListView lv{&pnlcenter, L"lv"};
  TQuelPanel pnlright{this, L"pnlright"};
  TQuelLabel lblask{&pnlright, L"lblask"};
  TQuelButton btnsubmit{&pnlright, L"btnsubmit"};
  TQuelPanel pnlad{&pnlright, L"pnlad"};
  TAdImage imgad{&pnlad, L"imgad"};
  TPictureList il1{this, L"il1", 208, 164};
  TTimer tmrad{this, L"tmrad", 100};
  // Starts the scan once the first showing has painted.
  TTimer tmrscan{this, L"tmrscan", 10};

  // Fills the tiles from the catalogue, in its order.
  void BuildIssueList();
  // Translates the page and rebuilds the tiles (a language change while visible).
  void Retranslate();
  void lvClick(int index);
  void btnsubmitClick();
  // The advertisement's start, just after the first showing.
  void tmradTimer();
  void tmrscanTimer();
  // True once the background scan has reported.
  bool Scanned() const { return scanned_; }
  // The advertisement reader once the timer has run (null before).
  TOrvelADReader* AdReader() const { return adReader_.get(); }

 private:
  void PageShow();
  void ScanFinished(const std::vector<const TFixObject*>& issues, const IssueScan::Findings& found);
  // Gives every tile the badge, hint and description of its latest finding.
  void ShowBadges();
  TFrmOMKMain& main_;
  bool shownOnce_ = false;
  std::unique_ptr<TOrvelADReader> adReader_;
  std::map<const TFixObject*, Detection> found_;  // by the scan
  bool scanned_ = false;
  // Last: dropped first, so that no finding arrives at a page being taken down.
  IssueScan scan_;
};

}  // namespace omk
