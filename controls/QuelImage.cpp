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

void TQuelImage::PaintContent(TCanvas32& buffer) {
  if (picture_.Empty()) return;
  int w = buffer.Width(), h = buffer.Height();
  if (Stretch) {
    buffer.Pixels().DrawStretched(picture_, {0, 0, w, h});
    return;
  }
  int pw = Scale(picture_.Width()), ph = Scale(picture_.Height());
  int x = Center ? (w - pw) / 2 : 0, y = Center ? (h - ph) / 2 : 0;
  buffer.Pixels().DrawStretched(picture_, {x, y, x + pw, y + ph});
}

}  // namespace omk
