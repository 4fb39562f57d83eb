#pragma once
// TFrmComplete: the problem is solved.
#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"

namespace omk {

class TFrmOMKMain;

class TFrmComplete : public TForm {
 public:
  TFrmComplete(TFrmOMKMain& main, TWinControl* host);

  TQuelImage img1{this, L"img1"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelImage imgline{this, L"imgline"};
  TQuelLabel lblshare{this, L"lblshare"};
  TQuelLabel lblfacebook{this, L"lblfacebook"};
  TQuelLabel lbltwitter{this, L"lbltwitter"};
  TQuelLabel lblgoogle{this, L"lblgoogle"};
  // Opens the list of what the repair changed; shown only when it changed something.
  TQuelLabel lblchanges{this, L"lblchanges"};
  TQuelPanel pnlbottom{this, L"pnlbottom"};
  TQuelButton btnback{&pnlbottom, L"btnback"};

  void btnbackClick();

 private:
  TFrmOMKMain& main_;
};

}  // namespace omk
