#pragma once
// TQuelUIGraphicControl: the lightweight (windowless) control that every
// skinned label and button derives from. Its parent paints it: the control
// fills its own off-screen 32-bit buffer (the parent's background when
// Transparent, else Color), draws its content into it, and the buffer is
// copied onto the parent's canvas. The parent delivers the mouse to it.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Canvas32.h"
#include "controls/Control.h"
#include "controls/Font.h"

namespace omk {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TQuelUIGraphicControl : public TControl {
 public:
  // owner null: the parent's form.
  TQuelUIGraphicControl(TWinControl* parent, std::wstring name, TComponent* owner = nullptr);

  TFont Font;
  COLORREF Color = RGB(240, 240, 240);
  bool OwnerStyle = false;

  int Alpha() const { return alpha_; }
  void SetAlpha(int alpha);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  void SetEnabled(bool enabled) override;

  bool Hovered() const { return hover_; }
  bool Pressed() const { return pressed_; }
  // When set, hover changes repaint (the default).
  bool RepaintOnHover = true;
  // Called instead of invalidating, when set.
  std::function<void()> OnRepaint;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  // Enter anywhere in the form clicks the Default control, Escape the
  // Cancel one, when the focused control does not take the key itself.
  bool Default = false;
  bool Cancel = false;
  // Whether the skin's focus mark is drawn around the control while it has
  // the keyboard focus (and the window shows focus cues).
  bool ShowFocusMark = true;

  void SetFocus() override;
  bool Focused() const override;
  // A key pressed while the control has the focus: Enter and Space click
  // it. True when the key was used.
  virtual bool KeyPress(WPARAM key);

  // Paints the control into the parent's canvas, which holds the parent's
  // background and the siblings below this control.
  void PaintInto(TCanvas32& parentCanvas);
  // The last buffer painted (for tests and the gallery).
  const TCanvas32& Buffer() const { return buffer_; }
  // What the window is at this control's point (x, y local pixels), as
  // WM_NCHITTEST answers: HTCLIENT for ordinary controls; HTCAPTION lets
  // the user drag the window there.
  virtual LRESULT HitTest(int /*x*/, int /*y*/) const { return HTCLIENT; }
  // What screen readers are told: name (caption, else hint), role
  // (an oleacc ROLE_SYSTEM_ value), state bits and the default action's
  // name (empty: none); the action itself is a click.
  virtual std::wstring AccessibleName() const;
  // What screen readers are told after the name: the description set here
  // (a state the control shows only by colour or movement), else the hint.
  std::wstring AccessibleDescription() const;
  // Sets that description and tells screen readers it changed.
  void SetAccessibleDescription(const std::wstring& text);
  virtual DWORD AccessibleRole() const;
  virtual DWORD AccessibleState() const;
  virtual std::wstring AccessibleAction() const;
  void DoAccessibleAction() { Click(); }
  // The focus mark at the size of a control (pixels) at dpi: the skin's
  // ring, resized nine-part; empty when the control is too small for it.
  static Bitmap32 FocusMark(int width, int height, int dpi);
  // Repaints, or calls OnRepaint when set; nothing while loading.
  void Repaint();
  void Loaded() override { loading_ = false; }
  bool Loading() const { return loading_; }

 protected:
  virtual void PaintContent(TCanvas32& /*buffer*/) {}
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseDown(TMouseButton button, int x, int y);
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseUp(TMouseButton button, int x, int y);
  virtual void Click();
  virtual void DblClick();
  // The parent lost the mouse capture while the button was held.
  virtual void CaptureLost();
  bool DefaultTabStop() const override { return static_cast<bool>(OnClick); }
  // The hint rule for cut-off text: while truncated, the hint is the full
  // text and shown; when no longer, the saved hint and display come back.
  void UpdateTruncationHint(bool truncated, const std::wstring& fullText);

 private:
  std::wstring accessibleDescription_;
  friend class TWinControl;
  TCanvas32 buffer_;
  int alpha_ = 255;
  bool transparent_ = false;
  bool hover_ = false;
  bool pressed_ = false;
  bool loading_ = true;
  bool hintSaved_ = false;
  std::wstring savedHint_;
  bool savedShowHint_ = false;
};

}  // namespace omk
