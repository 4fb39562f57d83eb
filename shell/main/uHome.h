#pragma once
// TFrmHome: the home page, one tile per catalogued issue, the way to ask for
// help when no tile fits, and the advertisement area.
#include <memory>

#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/QuelPanel.h"
#include "controls/Timer.h"
#include "online/AdImage.h"

namespace omk {

class TFrmOMKMain;
class TOrvelADReader;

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

  // Fills the tiles from the catalogue, in its order.
  void BuildIssueList();
  // Translates the page and rebuilds the tiles (a language change while visible).
  void Retranslate();
  void lvClick(int index);
  void btnsubmitClick();
  // The advertisement's start, just after the first showing.
  void tmradTimer();
  // The advertisement reader once the timer has run (null before).
  TOrvelADReader* AdReader() const { return adReader_.get(); }

 private:
  void PageShow();
  TFrmOMKMain& main_;
  bool shownOnce_ = false;
  std::unique_ptr<TOrvelADReader> adReader_;
};

}  // namespace omk
