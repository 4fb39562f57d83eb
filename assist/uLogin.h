#pragma once
// TFrmLogin: the client's own sign-in dialog, shown instead of the site's
// sign-in page. It posts the user name (or e-mail address) and password to
// the assistance interface on a worker and closes once a token has come;
// "Register" and "Forgot your password?" close it with a request for the
// flow that opened it. The password is masked.
#include <string>

#include "assist/AssistDialog.h"
#include "controls/NativeControl.h"

namespace omk {

namespace assist {
class TPostLoginThread;
}

class TFrmLogin : public TAssistDialog {
 public:
  explicit TFrmLogin(std::wstring interfaceHost);
  ~TFrmLogin() override;

  TQuelLabel lblname{this, L"lblname"};
  TQuelEdit edtname{this, L"edtname"};
  TQuelLabel lblpwd{this, L"lblpwd"};
  TQuelEdit edtpwd{this, L"edtpwd"};
  TQuelButton btnlogin{this, L"btnlogin"};
  TQuelLabel lblnoaccount{this, L"lblnoaccount"};
  TQuelLabel btnregister{this, L"btnregister"};
  TQuelLabel btnpwd{this, L"btnpwd"};

  // Results, read by the flow that showed the dialog.
  bool SignedIn = false;
  std::wstring Token;
  bool RegisterRequested = false;
  bool ForgotRequested = false;

  void btnloginClick();
  void btnregisterClick();
  void btnpwdClick();
  // Whether a sign-in request is on its way.
  bool Waiting() const { return worker_ != nullptr; }

 protected:
  void Accept() override { btnloginClick(); }
  void Shown() override;

 private:
  void SignInReply(const std::wstring& reply);
  void DetachWorker();
  std::wstring interfaceHost_;
  assist::TPostLoginThread* worker_ = nullptr;
};

}  // namespace omk
