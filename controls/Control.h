#pragma once
// A visible component placed on a parent. Bounds are kept in 96-DPI units
// relative to the parent's client area; PixelBounds() gives them at the
// parent's current DPI.
#include <windows.h>

#include <functional>
#include <string>

#include "controls/Component.h"

namespace omk {

class TWinControl;
class TForm;

// alRight: full height at the parent's right edge, Width() wide.
enum class TAlign { alNone, alClient, alRight };

class TControl : public TComponent {
 public:
  // owner null: the parent's form.
  TControl(TWinControl* parent, std::wstring name, TComponent* owner = nullptr);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  TForm* ParentForm() const;

  // In 96-DPI units.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetSize(int width, int height) { SetBounds(left_, top_, width, height); }
  void SetPos(int left, int top) { SetBounds(left, top, width_, height_); }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // In pixels of the parent's client area at its DPI.
  RECT PixelBounds() const;
  int PixelWidth() const;
  int PixelHeight() const;
  int Dpi() const;
  int Scale(int value96) const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  // Visible, with every parent below the top-level window: what the user
  // sees whenever that window shows.
  bool Showing() const;

  // Keyboard focus. Tab and Shift+Tab move between the tab stops of a
  // window in reading order (see FocusOrder.h). By default lightweight
  // controls are tab stops when they act on a click (buttons, links,
  // clickable pictures) and windowed controls when they take the keyboard;
  // SetTabStop decides otherwise.
  bool TabStop() const { return tabStop_ >= 0 ? tabStop_ != 0 : DefaultTabStop(); }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop ? 1 : 0; }
  // A tab stop that is showing and enabled.
  bool CanFocus() const;
  // Gives the control the keyboard focus (a lightweight control: its
  // parent's window takes the focus and marks the control).
  virtual void SetFocus() {}
  virtual bool Focused() const { return false; }
  // The control this one names for screen readers (a label naming a list);
  // null for none.
  virtual TControl* LabelFor() const { return nullptr; }

  virtual std::wstring Caption() const { return {}; }
  virtual void SetCaption(const std::wstring&) {}
  const std::wstring& Hint() const { return hint_; }
  void SetHint(const std::wstring& hint) { hint_ = hint; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show) { showHint_ = show; }
  // A system cursor (IDC_HAND ...); null for the parent's.
  const wchar_t* Cursor = nullptr;

  virtual void Invalidate();

 protected:
  // After the pixel bounds changed (move, size, DPI).
  virtual void BoundsChanged() {}
  virtual bool DefaultTabStop() const { return false; }
  friend class TWinControl;

 private:
  TWinControl* parent_;
  int left_ = 0, top_ = 0, width_ = 100, height_ = 25;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::wstring hint_;
  bool showHint_ = false;
  int tabStop_ = -1;  // -1: DefaultTabStop
};

}  // namespace omk
