/*
 * Builds the registration dialog and runs its two-step request chain. The Register button starts a
 * sign-up worker thread. An accepted sign-up starts a sign-in worker with the same password, and
 * an accepted sign-in stores the token and closes the dialog. Each worker is held in signUp_ or
 * signIn_ until its OnTerminate callback runs. Detaching clears that callback, so the reply of an
 * abandoned worker no longer reaches the dialog.
 */
#include "assist/uRegister.h"

#include "assist/AssistReplies.h"
#include "assist/TPostLoginThread.h"
#include "assist/TPostThread.h"
#include "controls/PageStyle.h"

namespace omk {

namespace {
constexpr wchar_t kMask = L'*';
}  // namespace

TFrmReg::TFrmReg(std::wstring interfaceHost)
    : TAssistDialog(L"FrmReg", L"Register"), interfaceHost_(std::move(interfaceHost)) {
  // Labels sit at x 40 and boxes at x 155, with rows 34 pixels apart (46, 80, 114).
  lblemail.SetBounds(40, 46, 110, 22);
  StyleText(lblemail, false);
  lblemail.SetCaption(L"Email:");
  lblemail.FocusControl = &edtemail;  // names the box for screen readers
  edtemail.SetBounds(155, 44, 260, 24);
  lblname.SetBounds(40, 80, 110, 22);
  StyleText(lblname, false);
  lblname.SetCaption(L"User Name:");
  lblname.FocusControl = &edtname;  // names the box for screen readers
  edtname.SetBounds(155, 78, 260, 24);
  lblpwd.SetBounds(40, 114, 110, 22);
  StyleText(lblpwd, false);
  lblpwd.SetCaption(L"Password:");
  lblpwd.FocusControl = &edtpwd;  // names the box for screen readers
  edtpwd.SetBounds(155, 112, 260, 24);
  edtpwd.SetPasswordChar(kMask);
  btnreg.SetBounds(155, 148, 110, 34);
  StyleButton(btnreg, TButtonKind::Primary, L"Register");
  btnreg.OnClick = [this] { btnregClick(); };
  lblhaveaccount.SetBounds(40, 192, 200, 22);
  StyleText(lblhaveaccount, false);
  lblhaveaccount.SetCaption(L"Already Have an account?");
  btnlogin.SetBounds(245, 192, 100, 22);
  StyleText(btnlogin, true);
  btnlogin.SetCaption(L"Login");
  btnlogin.OnClick = [this] { btnloginClick(); };
  ActiveControl = &edtemail;
  Loaded();
}

// Clears the callbacks of any worker still running, because those callbacks capture this.
TFrmReg::~TFrmReg() {
  DetachSignUp();
  DetachSignIn();
}

void TFrmReg::btnregClick() {
  btnreg.SetEnabled(false);
  // Accept calls btnregClick even while the button is disabled, so an earlier sign-up may still be
  // running. It is detached so that only the newest reply is handled.
  DetachSignUp();
  auto* worker = new assist::TPostThread(interfaceHost_, edtname.Text(), edtemail.Text(), edtpwd.Text());
  // signUp_ is cleared before the reply is handled, so Waiting() already reports false.
  worker->OnTerminate = [this, worker] {
    signUp_ = nullptr;
    SignUpReply(worker->Reply());
  };
  signUp_ = worker;
  // A worker that never started sends no reply, so it is deleted here and the button is enabled
  // again.
  if (!worker->Start()) {
    signUp_ = nullptr;
    delete worker;
    btnreg.SetEnabled(true);
  }
}

void TFrmReg::SignUpReply(const std::wstring& reply) {
  // A reply can arrive after the dialog has begun closing or has lost its window; it is dropped
  // then.
  if (Destroying() || !Handle()) return;
  btnreg.SetEnabled(true);
  const TAssistReply result = ReadSignUpReply(reply);
  if (result.outcome == TAssistOutcome::Refused) {
    SignedIn = false;
    ShowMessage(result.message, L"Register");
    return;
  }
  // Outcomes other than Accepted and Refused are ignored without a message.
  if (result.outcome != TAssistOutcome::Accepted) return;
  // The account exists: sign in with the e-mail address just entered.
  DetachSignIn();
  // The e-mail address and password are read now, when the reply arrives, so edits made since the
  // click are used.
  auto* worker = new assist::TPostLoginThread(interfaceHost_, edtemail.Text(), edtpwd.Text());
  worker->OnTerminate = [this, worker] {
    signIn_ = nullptr;
    SignInReply(worker->Reply());
  };
  signIn_ = worker;
  // If the sign-in cannot start, nothing is shown; the Register button is already enabled again.
  if (!worker->Start()) {
    signIn_ = nullptr;
    delete worker;
  }
}

void TFrmReg::SignInReply(const std::wstring& reply) {
  if (Destroying() || !Handle()) return;
  const TAssistReply result = ReadSignInReply(reply);
  if (result.outcome == TAssistOutcome::Accepted) {
    SignedIn = true;
    Token = result.token;
    Close();
  } else if (result.outcome == TAssistOutcome::Refused) {
    SignedIn = false;
    ShowMessage(result.message, L"Register");
  }
}

// Only the callback is cleared; the worker itself is neither stopped nor deleted here.
void TFrmReg::DetachSignUp() {
  if (!signUp_) return;
  signUp_->OnTerminate = nullptr;
  signUp_ = nullptr;
}

void TFrmReg::DetachSignIn() {
  if (!signIn_) return;
  signIn_->OnTerminate = nullptr;
  signIn_ = nullptr;
}

// The caller reads LoginRequested after the dialog closes; Shown() resets it each time the dialog
// appears.
void TFrmReg::btnloginClick() {
  LoginRequested = true;
  Close();
}

}  // namespace omk
