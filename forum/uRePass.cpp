#include "forum/uRePass.h"

namespace omk {

namespace {
// The password's mask: a round bullet.
constexpr wchar_t kMask = L'\x25CF';
}  // namespace

TFrmRePass::TFrmRePass(TQuestionHost& host, const std::wstring& userName)
    : TQuestionDialog(host, L"FrmRePass", L"FrmRePass.Caption", L"Verify Again") {
  lblinfo.SetBounds(30, 46, 440, 22);
  StyleText(lblinfo, false);
  lblinfo.SetCaption(L"Invalid user name or password. Please re-enter again.");
  lbluser.SetBounds(30, 84, 130, 22);
  StyleText(lbluser, false);
  lbluser.SetCaption(L"User Name:");
  lbluser.FocusControl = &edtuser;  // names the box for screen readers
  edtuser.SetBounds(165, 82, 300, 24);
  edtuser.SetText(userName);
  lblpwd.SetBounds(30, 120, 130, 22);
  StyleText(lblpwd, false);
  lblpwd.SetCaption(L"Password:");
  lblpwd.FocusControl = &edtpwd;  // names the box for screen readers
  edtpwd.SetBounds(165, 118, 300, 24);
  edtpwd.SetPasswordChar(kMask);
  btnok.SetBounds(149, 176, 96, 34);
  StyleButton(btnok, true);
  btnok.SetCaption(L"OK");
  btnok.OnClick = [this] { btnokClick(); };
  btncancel.SetBounds(255, 176, 96, 34);
  StyleButton(btncancel, false);
  btncancel.SetCaption(L"Cancel");
  btncancel.OnClick = [this] { btncancelClick(); };
  Loaded();
}

void TFrmRePass::Shown() {
  // The password is what is wrong: the cursor waits there.
  edtpwd.SetFocus();
}

void TFrmRePass::btnokClick() {
  if (ModalResult != mrNone) return;
  if (OnConfirm) OnConfirm(edtuser.Text(), edtpwd.Text());
  ModalResult = mrOk;
  if (!IsModal()) Close();
}

void TFrmRePass::btncancelClick() {
  if (ModalResult == mrNone) ModalResult = mrCancel;
  if (!IsModal()) Close();
}

}  // namespace omk
