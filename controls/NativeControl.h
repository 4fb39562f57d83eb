#pragma once
// A control that is a window of a system class (edit, check box, combo
// box) placed on one of our windowed controls. The parent routes its
// notifications and colour requests back to it, draws its thin skinned
// border (blue while it has the focus) and shows its hint. Tab moves the
// focus between such controls in creation order.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/Font.h"

namespace omk {

class TQuelScrollBar;

class TNativeControl : public TControl {
 public:
  ~TNativeControl() override;

  HWND Handle() const { return hwnd_; }
  static TNativeControl* FromHandle(HWND hwnd);
  TFont Font;
  // Sets Font and hands it to the window at once (a language change).
  void SetFont(const TFont& font);
  COLORREF Color = RGB(255, 255, 255);
  COLORREF BorderColor = RGB(200, 204, 210);
  COLORREF FocusBorderColor = RGB(0, 120, 212);

  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void Invalidate() override;
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  void SetFocus() override;
  bool Focused() const override;
  // Whether the parent draws a border around the window (edits and combo boxes).
  virtual bool HasBorder() const { return true; }
  // Draws the border into the parent's canvas.
  void PaintBorder(class TCanvas32& canvas) const;
  // What a label of the form that names this control (its FocusControl)
  // says; screen readers hear it as the control's name.
  std::wstring LabelText() const;

 protected:
  TNativeControl(TWinControl* parent, std::wstring name, const wchar_t* className, DWORD style, DWORD exStyle = 0);
  void BoundsChanged() override;
  // A WM_COMMAND notification code from the window.
  virtual void Command(WORD /*code*/) {}
  // Colours for WM_CTLCOLOR*: the brush, with the DC's colours set.
  virtual HBRUSH CtlColor(HDC dc);
  // The window's own messages, before its class handles them.
  virtual bool Intercept(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) { return false; }
  // The window's own messages, after its class handled them.
  virtual void AfterMessage(UINT /*msg*/, WPARAM /*wParam*/) {}
  // The window's height when it is not the control's (combo boxes).
  virtual int WindowHeight(int boundsHeight) const { return boundsHeight; }
  virtual int Inset() const { return HasBorder() ? Scale(2) : 0; }
  bool DefaultTabStop() const override {
    return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_TABSTOP) != 0;
  }

 private:
  friend class TWinControl;
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
  // The system's own object for the window under the label's name; false
  // (the system answers) when no label names the control.
  bool AnswerAccessibleObject(WPARAM wParam, LPARAM lParam, LRESULT& result) const;
  HWND hwnd_ = nullptr;
  UniqueGdiObject brush_;
  COLORREF brushColor_ = CLR_INVALID;
};

class TQuelEdit : public TNativeControl {
 public:
  TQuelEdit(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Edit; }
  // Masks the text with this character (0: plain text).
  void SetPasswordChar(wchar_t c);
  void SetMaxLength(int length);
  void SetReadOnly(bool readOnly);
  std::function<void()> OnChange;

 protected:
  TQuelEdit(TWinControl* parent, std::wstring name, DWORD style);
  void Command(WORD code) override;
};

// A multi-line edit with a skinned vertical scroll bar inside its border
// (always shown, its arrows greyed while all the text fits).
class TQuelMemo : public TQuelEdit {
 public:
  TQuelMemo(TWinControl* parent, std::wstring name);
  ~TQuelMemo() override;
  ComponentKind Kind() const override { return ComponentKind::Memo; }
  // A sibling window of the edit; null when the memo has no window.
  TQuelScrollBar* ScrollBar() const { return bar_.get(); }
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;

 protected:
  void BoundsChanged() override;
  void AfterMessage(UINT msg, WPARAM wParam) override;
  // Tab and Shift+Tab leave the memo as they leave every other control (a
  // multi-line edit wants every key otherwise); Ctrl+Tab types a tab.
  bool Intercept(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Tells the bar the first visible line, the last one it can be and how
  // many lines show.
  void SyncScrollBar();
  std::unique_ptr<TQuelScrollBar> bar_;
  bool syncing_ = false;
};

class TQuelCheckBox : public TNativeControl {
 public:
  TQuelCheckBox(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::CheckBox; }
  std::wstring Caption() const override { return Text(); }
  void SetCaption(const std::wstring& caption) override { SetText(caption); }
  bool Checked() const;
  void SetChecked(bool checked);
  bool HasBorder() const override { return false; }
  std::function<void()> OnClick;

 protected:
  void Command(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;
};

class TQuelComboBox : public TNativeControl {
 public:
  TQuelComboBox(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::ComboBox; }
  // Adds an entry showing text and carrying value; answers its index.
  int AddItem(const std::wstring& text, const std::wstring& value = {});
  void Clear();
  int Count() const;
  int ItemIndex() const;  // -1 when none is chosen
  void SetItemIndex(int index);
  std::wstring ItemText(int index) const;
  std::wstring ItemValue(int index) const;
  std::function<void()> OnChange;

 protected:
  void Command(WORD code) override;
  int WindowHeight(int boundsHeight) const override { return boundsHeight + Scale(200); }

 private:
  std::vector<std::wstring> values_;
};

}  // namespace omk
