/*
 * An image control that shows one advertisement item. ShowItem copies the item's picture, text,
 * font, colours, layout and placement into the control and repaints. PaintContent then asks
 * AdLayoutDrawing where to draw them at the current scale, and entering or leaving the control
 * repaints with the hover or normal colour. Clicks open the item's link, and the accessible name
 * and role follow the title and the link.
 */
#include "online/AdImage.h"

#include <oleacc.h>

#include "controls/Canvas32.h"
#include "controls/WinControl.h"
#include "platform/win/OpenAddress.h"

namespace omk {

TAdImage::TAdImage(TWinControl* parent, std::wstring name) : TQuelImage(parent, std::move(name)) {}

void TAdImage::ShowItem(const TagOrvelAdInfo& item) {
  // 1. The picture by the layout.
  switch (item.align) {
    case alPictureLeft:
    case alPictureAbove:
    case alTitleLeft:
    // Layouts 0 to 3 paint the picture themselves from current_; picture-only hands it to the base
    // image control along with the hint.
    case alTitleAbove: current_ = item.picture; break;
    case alPictureOnly:
      SetPicture(item.picture);
      SetHint(item.tips);
      SetShowHint(true);
      break;
    // Title-only clears current_, so no earlier picture is drawn.
    case alTitleOnly: current_ = Bitmap32(); break;
    default: break;
  }
  // 2. The rest of the item.
  link_ = item.link;
  title_ = item.title;
  tips_ = item.tips;
  interval_ = item.interval;
  font_.Name = item.fontname.empty() ? L"Tahoma" : item.fontname;
  // Sizes outside 1 to 71, such as 0 or 80, fall back to 9.
  font_.Size = item.fontsize > 0 && item.fontsize < 72 ? item.fontsize : 9;
  color_ = item.fontcolor;
  hoverColor_ = item.fontcolorover;
  layout_ = item.align;
  // A title-only item keeps the previous frame.
  if (layout_ != alTitleOnly) frame_ = item.frame;
  // The rect's edges become width and height: left 10 and right 110 give width 100.
  place_ = {item.left, item.top, item.right - item.left, item.bottom - item.top};
  Cursor = link_.empty() ? nullptr : IDC_HAND;
  OnClick = link_.empty() ? std::function<void()>() : [this] { OpenLink(); };
  // 3.
  Repaint();
}

void TAdImage::OpenLink() {
  if (link_.empty()) return;
  OpenOutsideAddress(Parent() ? Parent()->Handle() : nullptr, link_);
}

void TAdImage::PaintContent(TCanvas32& buffer) {
  TQuelImage::PaintContent(buffer);
  drawing_ = AdDrawing{};
  // A negative layout shows only what the base class painted.
  if (layout_ < 0) return;
  TFont font = font_;
  // Picks the hover colour while the mouse is over the control; MouseEnter and MouseLeave repaint
  // so the change shows.
  font.Color = Hovered() ? hoverColor_ : color_;
  HFONT handle = font.Handle(Dpi());
  const SIZE letter = buffer.TextExtent(L"a", handle);
  // An empty title still gets the letter height, so layout 3 moves the picture down by one line.
  const SIZE title = title_.empty() ? SIZE{0, letter.cy} : buffer.TextExtent(title_, handle);
  // Placement and picture size are scaled here; the text extents come from a font already made for
  // the control's DPI.
  const AdPlacement place{Scale(place_.left), Scale(place_.top), Scale(place_.width), Scale(place_.height)};
  drawing_ = AdLayoutDrawing(layout_, place, HasCurrentPicture(), Scale(current_.Width()), Scale(current_.Height()),
                             title.cx, title.cy, letter.cy);
  // Layouts with a picture but none to show draw their title alone from the next paint.
  layout_ = drawing_.layout;
  auto drawTitle = [&] {
    const AdBox& b = drawing_.titleBox;
    buffer.DrawText(title_, {b.left, b.top, b.right, b.bottom}, handle, font.Color,
                    DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  };
  auto drawPicture = [&] {
    const AdBox& b = drawing_.pictureBox;
    buffer.Pixels().DrawStretched(current_, {b.left, b.top, b.right, b.bottom});
  };
  // In layouts 2 and 3 the title is drawn first so the picture covers it; otherwise the title is
  // drawn last.
  if (drawing_.title && drawing_.titleFirst) drawTitle();
  if (drawing_.picture) drawPicture();
  if (drawing_.title && !drawing_.titleFirst) drawTitle();
}

void TAdImage::MouseEnter() {
  TQuelImage::MouseEnter();
  Repaint();
}

void TAdImage::MouseLeave() {
  TQuelImage::MouseLeave();
  Repaint();
}

// Falls back to the hint when there is no title.
std::wstring TAdImage::AccessibleName() const { return title_.empty() ? tips_ : title_; }

DWORD TAdImage::AccessibleRole() const { return link_.empty() ? ROLE_SYSTEM_GRAPHIC : ROLE_SYSTEM_LINK; }

}  // namespace omk
