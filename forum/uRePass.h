#pragma once
// TFrmRePass: asks for the forum user name and password again after the
// forum refused them. The password is masked.
#include <functional>
#include <string>

#include "controls/NativeControl.h"
#include "forum/QuestionDialog.h"

namespace omk {

class TFrmRePass : public TQuestionDialog {
 public:
  // userName: what the question form's user-name box holds.
  TFrmRePass(TQuestionHost& host, const std::wstring& userName);

  // "OK": the user name and the password exactly as typed.
  std::function<void(const std::wstring& userName, const std::wstring& password)> OnConfirm;

  TQuelLabel lblinfo{this, L"lblinfo"};
  TQuelLabel lbluser{this, L"lbluser"};
  TQuelEdit edtuser{this, L"edtuser"};
  TQuelLabel lblpwd{this, L"lblpwd"};
  TQuelEdit edtpwd{this, L"edtpwd"};
  TQuelButton btnok{this, L"btnok"};
  TQuelButton btncancel{this, L"btncancel"};

  void btnokClick();
  void btncancelClick();

 protected:
  void Accept() override { btnokClick(); }
  void Cancel() override { btncancelClick(); }
  void Shown() override;
};

}  // namespace omk
