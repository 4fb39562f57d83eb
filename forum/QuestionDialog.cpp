#include "forum/QuestionDialog.h"

#include "controls/Skin.h"
#include "forum/QuestionHost.h"

namespace omk {

namespace {
constexpr int kWidth = 499, kHeight = 230;
constexpr COLORREF kDarkText = RGB(56, 56, 56);
}  // namespace

TQuestionDialog::TQuestionDialog(TQuestionHost& host, const std::wstring& formName, const std::wstring& captionKey,
                                 const std::wstring& englishCaption)
    : TForm(formName), host_(host), formName_(formName), captionKey_(captionKey), englishCaption_(englishCaption) {
  SetClientSize(kWidth, kHeight);
  Color = RGB(249, 245, 244);
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.SetCaption(englishCaption);
  SetCaption(englishCaption);
  // The frame's close button goes through Cancel, which subclasses may override.
  fxfrm1.OnCloseClick = [this] { Cancel(); };
  OnCloseQuery = [this] {
    // The close box, Alt+F4: as Cancel, once.
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return true;
  };
  OnShow = [this] {
    // Shown runs first, so the subclass places the keyboard focus before OnShown sees the dialog.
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
  label.Font.Color = link ? RGB(26, 102, 162) : kDarkText;
  // The hover and pressed fonts start as copies of the normal font, and only a link changes them.
  TFont over = label.Font;
  if (link) {
    over.Color = RGB(13, 162, 231);
    over.Style |= fsUnderline;
    label.Cursor = IDC_HAND;
  }
  label.SetFontOver(over);
  label.SetFontDown(over);
  label.SetSupportMouseOverDown(link);
}

void TQuestionDialog::StyleButton(TQuelButton& button, bool primary) {
  const wchar_t* skin = primary ? L"BUTTON_PRIMARY" : L"BUTTON_SECONDARY";
  button.ImgBtn = LoadSkin(skin);
  button.ImgBtn2x = LoadSkin2x(skin);
  button.BtnSplit = {8, 0, 32, 0};
  button.SetTransparent(true);
  // Each state font gets the same size and colour: white on the primary skin, dark text on the
  // secondary.
  for (TFont* f : button.StateFonts()) {
    f->Size = 9;
    f->Color = primary ? RGB(255, 255, 255) : kDarkText;
  }
}

int TQuestionDialog::Execute() {
  // Translation happens here rather than in the constructor, so the English caption set there is
  // only a fallback.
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
  // Any other message goes through the form's normal handling.
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
