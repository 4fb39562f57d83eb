#pragma once
// The look and keys shared by the sign-in and registration dialogs: a
// 463 x 222 skinned window with its frame, centred on the window that asked.
// Enter in an edit box runs Accept (the dialog's main button, even while it
// is disabled); Escape and the close button close the dialog.
#include <string>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"
#include "controls/QuelMsgBox.h"

namespace omk {

class TAssistDialog : public TForm {
 public:
  // Shows the dialog modally over owner.
  int Execute(HWND owner);
  // Called once the dialog is on screen, before it waits for the user.
  std::function<void(TAssistDialog&)> OnShown;
  // Shows text in a message box with an OK button; also called by the tests.
  std::function<void(const std::wstring& text, const std::wstring& caption)> ShowMessage;
  // The dialog's handle is gone or going: reply handlers touch nothing.
  bool Destroying() const { return destroying_; }

  TQuelFrame fxfrm1{this, L"fxfrm1"};

 protected:
  TAssistDialog(const std::wstring& formName, const std::wstring& caption);
  ~TAssistDialog() override;
  virtual void Accept() = 0;
  // Each showing (before OnShown).
  virtual void Shown() {}
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  static void StyleText(TQuelLabel& label, bool link);

 private:
  TQuelMsgBox msgdlg_{this, L"msgdlg"};
  bool destroying_ = false;
};

}  // namespace omk
