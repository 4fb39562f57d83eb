#include "forum/QuestionDialog.h"

#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "forum/QuestionHost.h"

namespace omk {

namespace {
constexpr int kWidth = 499, kHeight = 230;
}  // namespace

TQuestionDialog::TQuestionDialog(TQuestionHost& host, const std::wstring& formName, const std::wstring& captionKey,
                                 const std::wstring& englishCaption)
    : TForm(formName), host_(host), formName_(formName), captionKey_(captionKey), englishCaption_(englishCaption) {
  SetClientSize(kWidth, kHeight);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(englishCaption);
  SetCaption(englishCaption);
  fxfrm1.OnCloseClick = [this] { Cancel(); };
  OnCloseQuery = [this] {
    // The close box, Alt+F4: as Cancel, once.
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return true;
  };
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
      Cancel();
    }
  };
}

void TQuestionDialog::StyleText(TQuelLabel& label, bool link) {
  label.SetTransparent(true);
  if (link) {
    StyleLink(label);
    label.Cursor = IDC_HAND;
  } else {
    label.Font.Color = kDarkText;
    StylePlainText(label);
  }
}

void TQuestionDialog::StyleButton(TQuelButton& button, bool primary) {
  omk::StyleButton(button, primary ? TButtonKind::Primary : TButtonKind::Secondary, L"");
}

int TQuestionDialog::Execute() {
  host_.TranslateWindow(*this, formName_, false);
  const std::wstring caption = host_.Text(L"Translation", captionKey_, englishCaption_);
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  fxfrm1.HintClose = host_.Text(L"GUI", L"ButtonClose", L"Close");
  CenterOn(host_.MainHandle());
  return ShowModal(host_.MainHandle());
}

LRESULT TQuestionDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Enter and Escape in an edit box come as the dialog keys' commands.
  if (msg == WM_COMMAND && lParam == 0 && HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) {
      Accept();
      return 0;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      Cancel();
      return 0;
    }
  }
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
