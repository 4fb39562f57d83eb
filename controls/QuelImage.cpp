/*
 * Shows a DPI-aware picture that is either stretched over the control or drawn at its scaled size,
 * from the top left or centred. The transparent background and RepaintOnHover off mean hovering
 * does not repaint it.
 */
#include "controls/QuelImage.h"

namespace omk {

TQuelImage::TQuelImage(TWinControl* parent, std::wstring name) : TQuelUIGraphicControl(parent, std::move(name)) {
  SetTransparent(true);
  RepaintOnHover = false;
}

void TQuelImage::SetPicture(const Bitmap32& picture) {
  picture_ = picture;
  Repaint();
}

void TQuelImage::SetPicture(const Bitmap32& picture, const Bitmap32& twice) {
  picture_ = DpiPicture(picture, twice);
  Repaint();
}

void TQuelImage::PaintContent(TCanvas32& buffer) {
  if (picture_.Empty()) return;
  int w = buffer.Width(), h = buffer.Height();
  if (Stretch) {
    picture_.DrawInto(buffer.Pixels(), {0, 0, w, h}, Dpi());
    return;
  }
  int pw = Scale(picture_.Width()), ph = Scale(picture_.Height());
  // A picture larger than the control gets a negative offset when centred, so both sides are
  // cropped evenly.
  int x = Center ? (w - pw) / 2 : 0, y = Center ? (h - ph) / 2 : 0;
  picture_.DrawInto(buffer.Pixels(), {x, y, x + pw, y + ph}, Dpi());
}

}  // namespace omk
