#pragma once
// The skinned message box: a modal box with a caption bar, an icon, the
// text and either Yes and No or one OK button.
//
// Answers: Yes 6, No 7, OK 1. The close button answers 7 in a Yes-and-No
// box and 1 in an OK box; Escape answers 1; Enter chooses the focused button
// (Yes when a Yes-and-No box opens; in an OK box Enter answers 7); the arrow
// keys move the focus between Yes and No. Only one box shows at a time: a
// call while one is open answers 0 at once. The box can be dragged by any
// place that is not one of its buttons.
#include <functional>
#include <string>

#include "controls/Component.h"
#include "controls/Font.h"

namespace omk {

class TForm;

enum TMsgButtons { mbYesNo = 3, mbOK = 4 };
enum TMsgIcon { miWarning = 0, miError = 1, miInformation = 2, miQuestion = 3 };

class TQuelMsgBox : public TComponent {
 public:
  TQuelMsgBox(TComponent* owner, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::MsgBox; }

  // Shows the box modally, centred in the work area of the screen that
  // holds owner (or the primary one), and answers the button chosen.
  int Show(const std::wstring& text, const std::wstring& caption, int buttons, int icon, HWND owner = nullptr);
  static bool IsShowing();

  TFont TitleFont, TextFont, ButtonFont;
  std::wstring ButtonYes = L"Yes", ButtonNo = L"No", ButtonOK = L"OK", CloseHint = L"Close";
  // Called once the box is on screen, before it waits for the user.
  std::function<void(TForm&)> OnShown;
};

}  // namespace omk
