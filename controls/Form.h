#pragma once
// Forms, pages and lightweight controls: how the program's windows are made.
//
// A form is a class derived from TForm whose controls are its members, each
// constructed with its parent (the form, or a panel on it) and its name:
//
//   class TFrmHome : public TForm {
//    public:
//     explicit TFrmHome(TWinControl* host) : TForm(L"FrmHome", host) {
//       btnfix.SetBounds(700, 400, 120, 34);
//       btnfix.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
//       btnfix.BtnSplit = {8, 0, 32, 0};
//       btnfix.SetCaption(L"Fix Now");
//       btnfix.OnClick = [this] { btnfixClick(); };
//       Loaded();  // ends the design: buttons prepare their state pictures
//     }
//     TQuelButton btnfix{this, L"btnfix"};
//     TQuelLabel lblhint{this, L"lblhint"};
//   };
//
// - Construction order is component order: Components() lists them as
//   declared, each with Name(), Kind(), Caption()/SetCaption() and
//   Hint()/SetHint(), for the translation routine.
// - A form made with no host is a top-level window (borderless: declare a
//   TQuelFrame first to draw its caption bar, border and caption buttons),
//   hidden until Show() or ShowModal(owner).
// - A form made with a host (a TQuelPanel of another form) is a page: a
//   child window aligned to fill the host; pages are switched with Show and
//   Hide, and are owned by the host's form.
// - Lightweight controls (TQuelUIGraphicControl: buttons, labels, images,
//   the frame) have no window: their parent paints them in declaration order
//   from one off-screen buffer and delivers hover, press, capture and clicks.
// - The keyboard: Tab and Shift+Tab go through the tab stops of the whole
//   window (buttons, links, lists, edits) in reading order (FocusOrder.h)
//   when the program's loop calls PumpMessage. A lightweight control with
//   the focus is marked by its parent window and pressed with Enter or
//   Space; Enter clicks a Default button and Escape a Cancel button. A page
//   that is shown gives the focus to its ActiveControl or first tab stop; a
//   top-level form gives it back to where it was when it is activated again.
// - Bounds are in 96-DPI units; the form scales them to its monitor's DPI
//   (and again on WM_DPICHANGED), fonts are made at that DPI.
// - Hints show as tooltips; screen readers see every control (WM_GETOBJECT).
// - Handlers run on the user-interface thread inside the window procedure,
//   which catches any exception they throw.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Font.h"
#include "controls/WinControl.h"

namespace omk {

// Modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TForm : public TWinControl {
 public:
  // A top-level form (host null) or a page embedded into host. owner is the
  // component that owns the form (default: the host's form). A top-level
  // form with dropShadow casts the system's shadow around its frame;
  // windowClass names its window class when other programs look for it.
  explicit TForm(std::wstring name, TWinControl* host = nullptr, TComponent* owner = nullptr, bool dropShadow = false,
                 const wchar_t* windowClass = nullptr);
  ~TForm() override;
  ComponentKind Kind() const override { return ComponentKind::Form; }

  std::wstring Caption() const override { return caption_; }
  void SetCaption(const std::wstring& caption) override;
  // The form's font, which the translation routine copies into its controls.
  TFont Font;
  // The client size in 96-DPI units (top-level forms).
  void SetClientSize(int width, int height);
  void CenterOnScreen();
  void CenterOn(HWND other);

  void Show();
  void Hide();
  // Shows the form modally above owner (disabled meanwhile) and returns the
  // modal result; 0 at once when the form is already modal.
  int ShowModal(HWND owner = nullptr);
  bool IsModal() const { return modal_; }
  int ModalResult = mrNone;
  // Like the close box: runs OnCloseQuery, ends a modal showing with
  // mrCancel (unless a result is set), else hides.
  void Close();

  // Ends the design of the form and of each component in creation order.
  void Loaded() override;
  int FormDpi() const;
  // Lets the user resize a borderless top-level form by its edges, which
  // its frame control marks (TQuelFrame::Resizable); the client area stays
  // the whole window.
  void SetSizable(bool sizable);
  bool Sizable() const { return sizable_; }
  // The smallest client size the user can resize the form to (96-DPI units; 0: none).
  int MinWidth = 0, MinHeight = 0;
  // Applies a new DPI: scales the window, its controls and fonts.
  void ApplyDpi(int dpi);

  // The control that takes the focus when the form is shown (a page) or
  // activated with no focus to give back; null: the first tab stop.
  TControl* ActiveControl = nullptr;
  // Moves the focus to the next (or previous) tab stop of the form's
  // window tree, round from the end to the start; false when there is none.
  bool SelectNext(bool forward);
  // The control that has the keyboard focus in the form's window tree (a
  // lightweight or windowed control, or the form itself), or null.
  TControl* FocusedControl() const;
  // Gives the focus to ActiveControl, else the first tab stop.
  void FocusFirstControl();
  // The top-level form this form is part of (itself for a top-level form).
  const TForm* RootForm() const;
  TForm* RootForm();
  // Focus marks show once the keyboard has moved the focus in the window,
  // as the web's focus-visible rule has it: a click focuses without a mark,
  // and the first picture of a window is the same whether or not the system
  // asks for keyboard cues (Wine does by default).
  bool FocusCuesShown() const;
  void ShowFocusCues();
  // The window that takes the focus when this top-level form is activated.
  void FocusOnActivation(HWND hwnd) { focusOnActivation_ = hwnd; }
  // The dialog keys of a key-down message for a window of this top-level
  // form: Enter and Space press a focused lightweight control, then
  // OnKeyDown sees the key, then Tab, Enter (Default) and Escape (Cancel)
  // act as the class comment says. Nothing of it while the focused window
  // wants the key itself (DLGC_WANTMESSAGE). True when the key was used
  // (PumpMessage then drops it).
  bool DialogKey(const MSG& msg);

  std::function<bool()> OnCloseQuery;
  std::function<void()> OnShow;
  std::function<void()> OnHide;
  // Sees every key pressed in the form (whichever of its controls has the
  // focus; Enter and Space after a focused button or link has taken them);
  // set handled to keep it from the rest.
  std::function<void(WPARAM key, bool& handled)> OnKeyDown;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::wstring caption_;
  int dpi_ = 96;
  bool modal_ = false;
  bool loaded_ = false;
  bool sizable_ = false;
  bool cuesShown_ = false;
  HWND focusOnActivation_ = nullptr;
};

// Gives hwnd the keyboard focus when its top-level window is active; else
// hwnd takes it when that window is next activated (the activation is not
// taken from another window).
void FocusWindow(HWND hwnd);

// Handles one message: first the program's message hook, then the dialog
// keys of forms (TForm::DialogKey), then the usual translate and dispatch.
// False on WM_QUIT.
bool PumpMessage(const MSG& msg);
// Sees every message of the thread that PumpMessage handles (modal loops
// included) before it is dispatched, as the main window's key handling
// needs; an empty function removes it.
void SetMessageHook(std::function<void(const MSG&)> hook);
// Gives a control of another kind the keyboard's messages before the window
// layer (an embedded web browser: Tab, arrows and shortcuts inside its page);
// it answers true when it used the message, which is then dropped. An empty
// function removes it.
void SetKeyTranslator(std::function<bool(const MSG&)> translator);
// Dispatches every waiting message and returns.
void ProcessMessages();

}  // namespace omk
