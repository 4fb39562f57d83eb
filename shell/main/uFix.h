#pragma once
// TFrmFix: shown while a repair runs; its animation runs from its creation on.
#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelAnimation.h"
#include "controls/QuelLabel.h"

namespace omk {

class TFrmOMKMain;

class TFrmFix : public TForm {
 public:
  TFrmFix(TFrmOMKMain& main, TWinControl* host);

  TQuelLabel lblhint{this, L"lblhint"};
  TQuelLabel lbldesc{this, L"lbldesc"};
  TPictureList il1{this, L"il1", 141, 138};
  TQuelAnimation aniimg1{this, L"aniimg1"};
};

}  // namespace omk
