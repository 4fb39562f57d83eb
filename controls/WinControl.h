#pragma once
// A control with a window of its own (form, page, panel). It paints its
// lightweight children from one off-screen buffer, routes the mouse to them
// (hover, press, capture, click), shows their hints as tooltips and sets
// their cursors.
#include <windows.h>

#include <vector>

#include "controls/Canvas32.h"
#include "controls/Control.h"
#include "controls/Window.h"

namespace omk {

class TQuelUIGraphicControl;

class TWinControl : public TControl, public Window {
 public:
  TWinControl(TWinControl* parent, std::wstring name, TComponent* owner = nullptr);
  ~TWinControl() override;

  const std::vector<TControl*>& Children() const { return children_; }
  // Background colour; the panel variant may draw a picture on top.
  COLORREF Color = RGB(255, 255, 255);

  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void Invalidate() override;
  // Paints the background and every visible lightweight child into canvas,
  // sized to the client area: what WM_PAINT shows.
  void PaintClient(TCanvas32& canvas);
  // The client area's size in pixels.
  SIZE ClientPixelSize() const;
  // The topmost visible lightweight child at a client point (pixels).
  TQuelUIGraphicControl* GraphicControlAt(POINT pt, bool allowDisabled) const;
  TQuelUIGraphicControl* HoverControl() const { return hover_; }
  TQuelUIGraphicControl* CaptureControl() const { return capture_; }
  // The tooltip window that shows the children's hints: null until the mouse
  // first moves over the window or one of its child controls, so that the
  // common controls library is loaded only when a hint may show.
  HWND TooltipHandle() const { return tooltip_; }
  // The lightweight child that has the keyboard focus while this window
  // has it (null: the window itself).
  TQuelUIGraphicControl* FocusedChild() const { return focused_; }
  // Focuses the window itself (no lightweight child).
  void SetFocus() override;
  bool Focused() const override;

  // What screen readers see of the client area: the window itself and its
  // children in reading order: the visible lightweight controls that have a
  // name or an action (a nameless picture is decoration) and the child
  // windows, which are objects of their own (window set).
  struct AccessibleInfo {
    std::wstring name, description, action, value;
    DWORD role = 0, state = 0;
    RECT rect{};  // client pixels
    HWND window = nullptr;  // a child window: its own object answers
  };
  std::vector<TControl*> AccessibleChildren() const;
  // The accessible child number (1-based) of a child control, or 0.
  long AccessibleIdOf(const TControl* child) const;
  virtual AccessibleInfo AccessibleSelf() const;
  virtual int AccessibleCount() const;
  virtual AccessibleInfo AccessibleChild(int index) const;  // 0-based
  // The child at a client point, or -1.
  virtual int AccessibleChildAt(POINT pt) const;
  // The child with the focus (0-based), -1 for the window itself, -2 when
  // the focus is elsewhere.
  virtual int AccessibleFocus() const;
  // Runs a child's default action (from the message loop).
  virtual void AccessibleDo(int index);
  // Carries a screen reader's default action (first parameter: child number).
  static constexpr UINT kAccessibleActionMessage = WM_APP + 0x3A1;
  // Re-places every child after a size or DPI change.
  void Realign();

 protected:
  // Creates the window; exStyle and style as for CreateWindowEx.
  bool CreateWindowed(DWORD exStyle, DWORD style, bool dropShadow = false, const wchar_t* className = nullptr);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  virtual void PaintBackground(TCanvas32& canvas);
  void BoundsChanged() override;
  bool DefaultTabStop() const override;
  // Tells screen readers where the focus is now (a focused child, else the window).
  void NotifyFocus() const;

 private:
  friend class TControl;
  friend class TQuelUIGraphicControl;
  void FocusChild(TQuelUIGraphicControl* child);
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);
  void ChildBoundsChanged(TControl* child);
  void SetToolRect(TQuelUIGraphicControl* child);
  bool EnsureTooltip();
  // Creates the tooltip at the mouse's first move over the window or a child
  // control's window and hands that move on to it.
  void MouseCameTo(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  friend class TNativeControl;
  void AddWindowTool(HWND hwnd);
  void RemoveWindowTool(HWND hwnd);
  void SetHover(TQuelUIGraphicControl* control);
  void OnMouseMove(POINT pt, WPARAM keys);
  void OnButtonDown(int button, POINT pt, bool dbl);
  void OnButtonUp(int button, POINT pt);
  void OnPaint();
  bool OnSetCursor();
  LRESULT OnNotify(NMHDR* header);

  std::vector<TControl*> children_;
  TQuelUIGraphicControl* hover_ = nullptr;
  TQuelUIGraphicControl* capture_ = nullptr;
  TQuelUIGraphicControl* focused_ = nullptr;
  int captureButton_ = -1;
  bool trackingLeave_ = false;
  HWND tooltip_ = nullptr;
  std::wstring tipText_;
  TCanvas32 canvas_;
};

}  // namespace omk
