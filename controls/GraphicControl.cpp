/*
 * Implements the windowless control. PaintInto fills a private buffer the size of the control's
 * pixel bounds, draws the content and focus mark into it, then copies the buffer onto the parent's
 * canvas. Focus is kept by the parent: a control counts as focused only while it is the parent's
 * focused child and the parent window has the Win32 focus. Mouse calls from the parent only set
 * the hover and pressed flags and repaint; clicks run the handlers. The accessibility methods
 * derive a name, role, state and action from the caption, hint, Kind() and OnClick.
 */
#include "controls/GraphicControl.h"

#include <oleacc.h>

#include "controls/DpiPicture.h"
#include "controls/Form.h"
#include "controls/Skin.h"
#include "controls/WinControl.h"

namespace omk {

TQuelUIGraphicControl::TQuelUIGraphicControl(TWinControl* parent, std::wstring name, TComponent* owner)
    : TControl(parent, std::move(name), owner) {}

// No range check is made here. Alpha matters only for a Transparent control, where PaintInto
// scales the copied parent background by it before drawing the content.
void TQuelUIGraphicControl::SetAlpha(int alpha) {
  if (alpha == alpha_) return;
  alpha_ = alpha;
  Repaint();
}

void TQuelUIGraphicControl::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Repaint();
}

// Disabling clears pressed_, so AccessibleState stops reporting a press that began before the
// control was disabled.
void TQuelUIGraphicControl::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  TControl::SetEnabled(enabled);
  if (!enabled) pressed_ = false;
  Repaint();
}

// loading_ stays true until Loaded(), so property setters called while a form is being built cause
// no painting.
void TQuelUIGraphicControl::Repaint() {
  if (loading_) return;
  if (OnRepaint) {
    OnRepaint();
    return;
  }
  Invalidate();
}

// Example: bounds (10,20)-(130,54) give a 120x34 buffer, copied back at (10,20). A zero or
// negative size, or a buffer that cannot be sized, paints nothing. A Transparent control starts
// from the parent's pixels under it, which already hold the siblings painted before it.
void TQuelUIGraphicControl::PaintInto(TCanvas32& parentCanvas) {
  RECT r = PixelBounds();
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || !buffer_.SetSize(w, h)) return;
  Bitmap32& px = buffer_.Pixels();
  if (transparent_) {
    px.Clear(0);
    px.CopyFrom(parentCanvas.Pixels(), {r.left, r.top, r.right, r.bottom}, 0, 0);
    if (alpha_ < 255) px.MultiplyAll(alpha_);
  } else {
    px.Clear(ArgbOfColor(Color));
  }
  PaintContent(buffer_);
  // The mark needs the root form's cues as well, so a focus given by a click is not marked.
  if (ShowFocusMark && Focused()) {
    const TForm* form = ParentForm();
    const TForm* root = form ? form->RootForm() : nullptr;
    if (root && root->FocusCuesShown()) px.Draw(FocusMark(w, h, Dpi()), 0, 0);
  }
  parentCanvas.Pixels().CopyFrom(px, {0, 0, w, h}, r.left, r.top);
}

Bitmap32 TQuelUIGraphicControl::FocusMark(int width, int height, int dpi) {
  return NineAtDpi(LoadSkin(L"FOCUS_RING"), LoadSkin2x(L"FOCUS_RING"), {4, 4, 8, 8}, width, height, dpi);
}

void TQuelUIGraphicControl::SetFocus() {
  if (Parent()) Parent()->FocusChild(this);
}

bool TQuelUIGraphicControl::Focused() const {
  // Being the parent's focused child is not enough: while another window has the Win32 focus, this
  // returns false.
  return Parent() && Parent()->FocusedChild() == this && Parent()->Handle() && GetFocus() == Parent()->Handle();
}

// Enter and Space count as used even when the control is disabled, so they are not passed on to
// OnKeyDown or the Default button.
bool TQuelUIGraphicControl::KeyPress(WPARAM key) {
  if (key != VK_RETURN && key != VK_SPACE) return false;
  if (Enabled()) Click();
  return true;
}

void TQuelUIGraphicControl::MouseEnter() {
  hover_ = true;
  if (RepaintOnHover) Repaint();
}

void TQuelUIGraphicControl::MouseLeave() {
  hover_ = false;
  if (RepaintOnHover) Repaint();
}

// Only the left button marks the control pressed; other buttons change nothing here.
void TQuelUIGraphicControl::MouseDown(TMouseButton button, int, int) {
  if (button == TMouseButton::mbLeft) pressed_ = true;
}

void TQuelUIGraphicControl::MouseUp(TMouseButton button, int, int) {
  if (button == TMouseButton::mbLeft) pressed_ = false;
}

void TQuelUIGraphicControl::Click() {
  if (OnClick) OnClick();
}

void TQuelUIGraphicControl::DblClick() {
  if (OnDblClick) OnDblClick();
}

// Clears a press that will not receive its MouseUp, so the control is not left drawn pressed.
void TQuelUIGraphicControl::CaptureLost() {
  if (pressed_) {
    pressed_ = false;
    Repaint();
  }
}

// An explicitly set description wins. The hint is used only while it is shown.
std::wstring TQuelUIGraphicControl::AccessibleDescription() const {
  if (!accessibleDescription_.empty()) return accessibleDescription_;
  return ShowHint() ? Hint() : std::wstring();
}

void TQuelUIGraphicControl::SetAccessibleDescription(const std::wstring& text) {
  if (text == accessibleDescription_) return;
  accessibleDescription_ = text;
  TWinControl* parent = Parent();
  const long id = parent ? parent->AccessibleIdOf(this) : 0;
  // Screen readers are notified only when the parent gives the control a positive id and has a
  // window.
  if (id > 0 && parent->Handle()) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, parent->Handle(), OBJID_CLIENT, id);
}

// Unlike the description, the name falls back to the hint even when ShowHint is off.
std::wstring TQuelUIGraphicControl::AccessibleName() const {
  std::wstring caption = Caption();
  return caption.empty() ? Hint() : caption;
}

DWORD TQuelUIGraphicControl::AccessibleRole() const {
  switch (Kind()) {
    case ComponentKind::Button: return ROLE_SYSTEM_PUSHBUTTON;
    // A label or image with an OnClick handler is reported as a link; without one it is static
    // text or a graphic.
    case ComponentKind::Label: return OnClick ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
    case ComponentKind::ColorLabel: return ROLE_SYSTEM_STATICTEXT;
    case ComponentKind::Image: return OnClick ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_GRAPHIC;
    case ComponentKind::Frame: return ROLE_SYSTEM_TITLEBAR;
    default: return OnClick ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_GRAPHIC;
  }
}

DWORD TQuelUIGraphicControl::AccessibleState() const {
  DWORD state = 0;
  if (!Enabled()) state |= STATE_SYSTEM_UNAVAILABLE;
  if (pressed_) state |= STATE_SYSTEM_PRESSED;
  if (hover_) state |= STATE_SYSTEM_HOTTRACKED;
  if (AccessibleRole() == ROLE_SYSTEM_LINK) state |= STATE_SYSTEM_LINKED;
  if (TabStop()) state |= STATE_SYSTEM_FOCUSABLE;
  if (Focused()) state |= STATE_SYSTEM_FOCUSED;
  return state;
}

std::wstring TQuelUIGraphicControl::AccessibleAction() const {
  DWORD role = AccessibleRole();
  if (role == ROLE_SYSTEM_PUSHBUTTON) return L"Press";
  if (role == ROLE_SYSTEM_LINK) return L"Jump";
  return {};
}

// The original hint is saved only on the first truncated call. Later truncated calls therefore
// cannot overwrite it with generated full text, and the untruncated call restores it exactly once.
void TQuelUIGraphicControl::UpdateTruncationHint(bool truncated, const std::wstring& fullText) {
  if (truncated) {
    if (!hintSaved_) {
      savedHint_ = Hint();
      savedShowHint_ = ShowHint();
      hintSaved_ = true;
    }
    SetHint(fullText);
    SetShowHint(true);
  } else if (hintSaved_) {
    SetHint(savedHint_);
    SetShowHint(savedShowHint_);
    hintSaved_ = false;
  }
}

}  // namespace omk
