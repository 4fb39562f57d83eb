/*
 * Base of the modal account dialogs: the constructor sizes the form and its frame and routes each
 * showing to Shown and then OnShown. Enter and Escape, whether they arrive as key presses or as
 * the dialog commands, lead to Accept and Close; subclasses supply Accept and their own controls.
 */
#include "assist/AssistDialog.h"

#include "controls/PageStyle.h"

namespace omk {

namespace {
constexpr int kWidth = 463, kHeight = 222;
}  // namespace

TAssistDialog::TAssistDialog(const std::wstring& formName, const std::wstring& caption) : TForm(formName) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  // The frame fills the whole client area and carries the same caption as the window.
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  OnShow = [this] {
    Shown();
    if (OnShown) OnShown(*this);
  };
  OnKeyDown = [this](WPARAM key, bool& handled) {
    if (key == VK_RETURN) {
      handled = true;
      Accept();
    } else if (key == VK_ESCAPE) {
      handled = true;
      Close();
    }
  };
  ShowMessage = [this](const std::wstring& text, const std::wstring& title) {
    msgdlg_.Show(text, title, mbOK, miInformation, Handle());
  };
}

// Also set here, so code that runs while members are torn down sees the dialog as going.
TAssistDialog::~TAssistDialog() { destroying_ = true; }

int TAssistDialog::Execute(HWND owner) {
  CenterOn(owner);
  return ShowModal(owner);
}

void TAssistDialog::StyleText(TQuelLabel& label, bool link) {
  label.SetTransparent(true);
  if (link) {
    StyleLink(label);
    label.Cursor = IDC_HAND;
  } else {
    label.Font.Color = kDarkText;
    StylePlainText(label);
  }
}

LRESULT TAssistDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) destroying_ = true;
  // Enter and Escape in an edit box come as the dialog keys' commands.
  if (msg == WM_COMMAND && lParam == 0 && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      Accept();
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      Close();
      return 0;
    }
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
