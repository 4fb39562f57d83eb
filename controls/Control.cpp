/*
 * Implements placement, visibility, enablement and DPI scaling for a control that sits in a
 * TWinControl parent. The constructor links the control into its owner's component list and into
 * its parent's child list. Each setter then tells the parent (ChildBoundsChanged, Realign,
 * Invalidate), so that layout and repainting follow the change. Pixel geometry is worked out on
 * demand from the 96-DPI fields and from the DPI found by walking up the parents.
 */
#include "controls/Control.h"

#include "controls/Dpi.h"
#include "controls/Form.h"
#include "controls/WinControl.h"

namespace omk {

namespace {
// A control given no explicit owner belongs to the nearest form: the parent itself when it is a
// form, else the parent's ParentForm. With no parent, the owner is null.
TComponent* OwnerFormOf(TWinControl* parent) {
  if (!parent) return nullptr;
  if (auto* form = dynamic_cast<TForm*>(parent)) return form;
  return parent->ParentForm();
}
}  // namespace

TControl::TControl(TWinControl* parent, std::wstring name, TComponent* owner)
    : TComponent(owner ? owner : OwnerFormOf(parent), std::move(name)), parent_(parent) {
  if (parent_) parent_->AddChild(this);
}

TControl::~TControl() {
  if (parent_) parent_->RemoveChild(this);
}

TForm* TControl::ParentForm() const {
  for (TWinControl* p = parent_; p; p = p->Parent())
    if (auto* form = dynamic_cast<TForm*>(p)) return form;
  return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Invalidating both before and after the change repaints the area the control left as well as
  // the area it now covers.
  if (visible_) Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (parent_) parent_->ChildBoundsChanged(this);
  BoundsChanged();
  if (visible_) Invalidate();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_) parent_->Realign();
}

int TControl::Dpi() const {
  // The DPI comes from the top of the parent chain: each parent defers upward until a parentless
  // form answers its own DPI. A parentless control that is not a form assumes 96.
  if (parent_) return parent_->Dpi();
  if (auto* form = dynamic_cast<const TForm*>(this)) return form->FormDpi();
  return kBaseDpi;
}

int TControl::Scale(int value96) const { return ScaleToDpi(value96, Dpi()); }

RECT TControl::PixelBounds() const {
  // Aligned controls ignore left and top. Example: with a parent of 200x150 px at 144 DPI and a
  // width of 50 units, alRight gives {125, 0, 200, 150}, because Scale(50) is 75.
  if (align_ == TAlign::alClient && parent_) {
    SIZE s = parent_->ClientPixelSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  if (align_ == TAlign::alRight && parent_) {
    SIZE s = parent_->ClientPixelSize();
    return RECT{s.cx - Scale(width_), 0, s.cx, s.cy};
  }
  int l = Scale(left_), t = Scale(top_);
  return RECT{l, t, l + Scale(width_), t + Scale(height_)};
}

int TControl::PixelWidth() const {
  RECT r = PixelBounds();
  return r.right - r.left;
}

int TControl::PixelHeight() const {
  RECT r = PixelBounds();
  return r.bottom - r.top;
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (parent_) parent_->Invalidate();
}

bool TControl::Showing() const {
  // The loop stops before the parentless top control, so a hidden top-level window does not make
  // its contents count as not showing.
  for (const TControl* c = this; c && c->Parent(); c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

bool TControl::CanFocus() const {
  if (!TabStop() || !Showing()) return false;
  // Unlike Showing, this walk includes the top-level control, so a disabled window disables every
  // control in it.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

void TControl::Invalidate() {
  // There is nothing to repaint until the parent has a window handle. The rectangle is in the
  // parent's client pixels.
  if (!parent_ || !parent_->Handle()) return;
  RECT r = PixelBounds();
  InvalidateRect(parent_->Handle(), &r, FALSE);
}

}  // namespace omk
