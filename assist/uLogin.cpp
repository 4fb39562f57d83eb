/*
 * Builds the sign-in form and runs its one request at a time. The login button checks that neither
 * field is blank, disables itself and starts a worker that posts the name and password. The
 * worker's end event hands its reply to SignInReply, which gives the button back and then either
 * stores the token and closes, or shows the refusal. DetachWorker cuts an earlier or outgoing
 * worker loose, so its reply never reaches this form. Register and password recovery only set
 * their flag and close; Shown clears both flags each time the dialog appears.
 */
#include "assist/uLogin.h"

#include "assist/AssistReplies.h"
#include "assist/TPostLoginThread.h"
#include "controls/PageStyle.h"
#include "platform/TextCase.h"

namespace omk {

namespace {
constexpr wchar_t kMask = L'*';
}  // namespace

TFrmLogin::TFrmLogin(std::wstring interfaceHost)
    : TAssistDialog(L"FrmLogin", L"Login"), interfaceHost_(std::move(interfaceHost)) {
  lblname.SetBounds(40, 52, 110, 22);
  StyleText(lblname, false);
  lblname.SetCaption(L"User Name:");
  lblname.FocusControl = &edtname;  // names the box for screen readers
  edtname.SetBounds(155, 50, 260, 24);
  lblpwd.SetBounds(40, 90, 110, 22);
  StyleText(lblpwd, false);
  lblpwd.SetCaption(L"Password:");
  lblpwd.FocusControl = &edtpwd;  // names the box for screen readers
  edtpwd.SetBounds(155, 88, 260, 24);
  edtpwd.SetPasswordChar(kMask);
  btnlogin.SetBounds(155, 128, 110, 34);
  StyleButton(btnlogin, TButtonKind::Primary, L"Login");
  btnlogin.OnClick = [this] { btnloginClick(); };
  btnpwd.SetBounds(275, 136, 160, 22);
  StyleText(btnpwd, true);
  btnpwd.SetCaption(L"Forgot your password?");
  btnpwd.OnClick = [this] { btnpwdClick(); };
  lblnoaccount.SetBounds(40, 180, 200, 22);
  StyleText(lblnoaccount, false);
  lblnoaccount.SetCaption(L"Have not an account?");
  btnregister.SetBounds(245, 180, 120, 22);
  StyleText(btnregister, true);
  btnregister.SetCaption(L"Register");
  btnregister.OnClick = [this] { btnregisterClick(); };
  ActiveControl = &edtname;
  Loaded();
}

TFrmLogin::~TFrmLogin() { DetachWorker(); }

void TFrmLogin::Shown() {
  RegisterRequested = false;
  ForgotRequested = false;
}

void TFrmLogin::btnloginClick() {
  if (TrimBlanks(edtpwd.Text()).empty() || TrimBlanks(edtname.Text()).empty()) {
    ShowMessage(L"Please input your password and user name.", L"Error");
    return;
  }
  btnlogin.SetEnabled(false);
  DetachWorker();
  auto* worker = new assist::TPostLoginThread(interfaceHost_, edtname.Text(), edtpwd.Text());
  // worker_ is cleared before the reply is handled, so Waiting is already false while the reply is
  // read.
  worker->OnTerminate = [this, worker] {
    worker_ = nullptr;
    SignInReply(worker->Reply());
  };
  worker_ = worker;
  // If the thread cannot start, no end event will come, so the form frees the worker itself and
  // gives the button back.
  if (!worker->Start()) {
    worker_ = nullptr;
    delete worker;
    btnlogin.SetEnabled(true);
  }
}

void TFrmLogin::SignInReply(const std::wstring& reply) {
  // A reply that arrives while the form is being destroyed, or has no window, is dropped.
  if (Destroying() || !Handle()) return;
  btnlogin.SetEnabled(true);
  const TAssistReply result = ReadSignInReply(reply);
  if (result.outcome == TAssistOutcome::Accepted) {
    SignedIn = true;
    Token = result.token;
    Close();
  } else if (result.outcome == TAssistOutcome::Refused) {
    SignedIn = false;
    ShowMessage(result.message, L"Login");
  }
}

void TFrmLogin::DetachWorker() {
  if (!worker_) return;
  worker_->OnTerminate = nullptr;  // it still ends and frees itself; its reply is dropped
  worker_ = nullptr;
}

void TFrmLogin::btnregisterClick() {
  RegisterRequested = true;
  Close();
}

void TFrmLogin::btnpwdClick() {
  ForgotRequested = true;
  Close();
}

}  // namespace omk
