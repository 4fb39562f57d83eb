#pragma once
// TQuelFrame: the skinned frame of a borderless form. It covers the form,
// draws the caption bar with the logo and caption, the border and rounded
// corners, carries the caption buttons (menu, minimize, maximize, close)
// with their hints, and lets the user move the window by dragging the
// caption bar (or, with DragAnywhere, any place of the frame that no other
// control covers). Other controls are placed over it.
#include <functional>
#include <string>

#include "controls/QuelButton.h"

namespace omk {

class TQuelFrame : public TQuelUIGraphicControl {
 public:
  TQuelFrame(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Frame; }

  std::wstring Caption() const override { return caption_; }
  void SetCaption(const std::wstring& caption) override;
  int CaptionHeight = 30;
  int CornerRadius = 5;
  Bitmap32 Logo;
  Bitmap32 Logo2x;  // Logo at twice the size, for high DPI
  TFont CaptionFont;
  COLORREF CaptionTop = RGB(40, 146, 230), CaptionBottom = RGB(0, 120, 212);
  COLORREF BorderColor = RGB(120, 140, 165);
  bool DragAnywhere = false;
  // Lets the user resize the window by its edges and corners (set before
  // Loaded); ResizeBorder is how wide the edges are, in 96-DPI units.
  bool Resizable = false;
  int ResizeBorder = 5;
  bool ShowMenuButton = false, ShowMinimizeButton = false, ShowMaximizeButton = false, ShowCloseButton = true;
  // Hints of the caption buttons (translated by the windows' routines).
  std::wstring HintMenu = L"Menu", HintMinimize = L"Minimize", HintMaximize = L"Maximize", HintRestore = L"Restore",
               HintClose = L"Close";
  // The menu button's action (the window's system menu).
  std::function<void()> OnMenuClick;
  // Replaces the close button's action (default: the form's Close).
  std::function<void()> OnCloseClick;

  TQuelButton btnmenu, btnmin, btnmax, btnclose;

  void Loaded() override;
  LRESULT HitTest(int x, int y) const override;
  // Places the caption buttons and the window's rounded outline for the present size.
  void Arrange();

 protected:
  void PaintContent(TCanvas32& buffer) override;
  void BoundsChanged() override;

 private:
  // The edge or corner at (x, y) (HTLEFT ... HTBOTTOMRIGHT), or HTNOWHERE.
  LRESULT EdgeAt(int x, int y) const;
  std::wstring caption_;
};

}  // namespace omk
