#pragma once
// TFrmLikeit: the Like It window. It invites the user to rate the product,
// share it by e-mail and on the social services, follow the maker and
// download more of the maker's free software. Made by the main window for
// each opening, shown modally and freed.
#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"

namespace omk {

class TOnlineHost;

class TFrmLikeit : public TForm {
 public:
  explicit TFrmLikeit(TOnlineHost& host);

  // Translates the window, centres it on the main window and shows it modally.
  int Execute();
  // Called once the window is on screen, before it waits for the user.
  std::function<void(TFrmLikeit&)> OnShown;

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelLabel lblinfo{this, L"lblinfo"};
  TQuelLabel lblrate{this, L"lblrate"};
  TQuelImage imgrate{this, L"imgrate"};
  TQuelLabel lblshare{this, L"lblshare"};
  TQuelImage imggmail{this, L"imggmail"};
  TQuelImage imgf{this, L"imgf"};
  TQuelImage imgt{this, L"imgt"};
  TQuelLabel lblfollow{this, L"lblfollow"};
  TQuelImage imgf1{this, L"imgf1"};
  TQuelImage imgt1{this, L"imgt1"};
  TQuelImage imgline{this, L"imgline"};
  TQuelLabel lbldownload{this, L"lbldownload"};
  TQuelButton btndownload{this, L"btndownload"};

  void imgrateClick();
  void imggmailClick();
  void imgfClick();
  void imgtClick();
  void imgf1Click();
  void imgt1Click();
  void btndownloadClick();

 private:
  TOnlineHost& host_;
};

}  // namespace omk
