#pragma once
// TFrmReg: the client's own registration dialog. It posts user name, e-mail
// address and password to the assistance interface; once the account exists
// it signs in at once with the e-mail address and the password and closes
// when the token has come. "Login" closes it with a request for the sign-in
// dialog. The password is masked.
#include <string>

#include "assist/AssistDialog.h"
#include "controls/NativeControl.h"

namespace omk {

namespace assist {
class TPostLoginThread;
class TPostThread;
}  // namespace assist

class TFrmReg : public TAssistDialog {
 public:
  explicit TFrmReg(std::wstring interfaceHost);
  ~TFrmReg() override;

  TQuelLabel lblemail{this, L"lblemail"};
  TQuelEdit edtemail{this, L"edtemail"};
  TQuelLabel lblname{this, L"lblname"};
  TQuelEdit edtname{this, L"edtname"};
  TQuelLabel lblpwd{this, L"lblpwd"};
  TQuelEdit edtpwd{this, L"edtpwd"};
  TQuelButton btnreg{this, L"btnreg"};
  TQuelLabel lblhaveaccount{this, L"lblhaveaccount"};
  TQuelLabel btnlogin{this, L"btnlogin"};

  bool SignedIn = false;
  std::wstring Token;
  bool LoginRequested = false;

  void btnregClick();
  void btnloginClick();
  // Whether a sign-up or its sign-in is on its way.
  bool Waiting() const { return signUp_ != nullptr || signIn_ != nullptr; }

 protected:
  void Accept() override { btnregClick(); }
  void Shown() override { LoginRequested = false; }

 private:
  void SignUpReply(const std::wstring& reply);
  void SignInReply(const std::wstring& reply);
  void DetachSignUp();
  void DetachSignIn();
  std::wstring interfaceHost_;
  assist::TPostThread* signUp_ = nullptr;
  assist::TPostLoginThread* signIn_ = nullptr;
};

}  // namespace omk
