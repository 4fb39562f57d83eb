#pragma once
// The look and keys shared by the question form's two dialogs (the password
// re-entry dialog and the notice): a 499 x 230 skinned window with its frame,
// centred on the main window, whose caption and close hint come from the
// language. Enter runs Accept (also from an edit box), Escape and the close
// button run Cancel.
#include <string>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelFrame.h"
#include "controls/QuelLabel.h"

namespace omk {

class TQuestionHost;

class TQuestionDialog : public TForm {
 public:
  // Shows the dialog modally over the main window after translating it.
  int Execute();
  // Called once the dialog is on screen, before it waits for the user.
  std::function<void(TQuestionDialog&)> OnShown;

 protected:
  // formName: "FrmRePass" or "FrmNotice"; captionKey: its caption's key.
  TQuestionDialog(TQuestionHost& host, const std::wstring& formName, const std::wstring& captionKey,
                  const std::wstring& englishCaption);
  virtual void Accept() = 0;
  virtual void Cancel() { Close(); }
  // The dialog is on screen (before OnShown): where the keyboard starts.
  virtual void Shown() {}
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // A label of the dialog's text colour; a link (blue, underlined under the mouse) when link.
  static void StyleText(TQuelLabel& label, bool link);
  static void StyleButton(TQuelButton& button, bool primary);

  TQuestionHost& host_;

 public:
  TQuelFrame fxfrm1{this, L"fxfrm1"};

 private:
  std::wstring formName_, captionKey_, englishCaption_;
};

}  // namespace omk
