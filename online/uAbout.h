#pragma once
// TFrmAbout: the About box with the version, the support address, the web
// site and the people who translated the product. Made by the main window
// for each opening, shown modally and freed.
#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"

namespace omk {

class TOnlineHost;

class TFrmAbout : public TForm {
 public:
  explicit TFrmAbout(TOnlineHost& host);

  // Translates the box, centres it on the main window and shows it modally.
  int Execute();
  // Called once the box is on screen, before it waits for the user.
  std::function<void(TFrmAbout&)> OnShown;

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lblver{this, L"lblver"};
  TQuelLabel lblverinfo{this, L"lblverinfo"};
  TQuelLabel lblemail{this, L"lblemail"};
  TQuelLabel lblsupport{this, L"lblsupport"};
  TQuelLabel lblhome{this, L"lblhome"};
  TQuelLabel lblweb{this, L"lblweb"};
  TQuelLabel lblthanks{this, L"lblthanks"};
  TQuelLabel lbl{this, L"lbl"};
  TQuelButton btnok{this, L"btnok"};

  void FormShow();
  void lblsupportClick();
  void lblwebClick();
  void btnokClick();

 private:
  TOnlineHost& host_;
};

}  // namespace omk
