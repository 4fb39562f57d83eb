/*
 * Pixels live either in the own_ vector or in attached memory, and bits_ always points at
 * whichever is in use. Every operation therefore reads and writes through bits_ and Row, wherever
 * the memory lives. Copying always produces owned memory, while moving keeps attached memory
 * attached. Drawing clips against both pictures and blends unpremultiplied ARGB through
 * BlendPixel. DrawStretched samples bilinearly, weighting by alpha.
 */
#include "controls/Bitmap32.h"

#include <algorithm>
#include <cmath>

namespace omk {

Bitmap32::Bitmap32(int width, int height, uint32_t fill) { SetSize(width, height, fill); }

Bitmap32::Bitmap32(const Bitmap32& other) { *this = other; }

Bitmap32& Bitmap32::operator=(const Bitmap32& other) {
  if (this == &other) return *this;
  // An empty source empties this picture instead of copying from a null pointer.
  if (other.Empty()) {
    SetSize(0, 0);
    return *this;
  }
  // other may be attached, so the pixels are copied from its bits_, not from its own_.
  std::vector<uint32_t> copy(other.bits_, other.bits_ + static_cast<std::size_t>(other.width_) * other.height_);
  own_ = std::move(copy);
  bits_ = own_.data();
  width_ = other.width_;
  height_ = other.height_;
  return *this;
}

Bitmap32::Bitmap32(Bitmap32&& other) noexcept { *this = std::move(other); }

Bitmap32& Bitmap32::operator=(Bitmap32&& other) noexcept {
  if (this == &other) return *this;
  // Checked before own_ is moved. Attached memory carries its pointer over, while owned memory is
  // followed through the moved vector, whose buffer moves with it.
  bool attached = other.bits_ != other.own_.data();
  own_ = std::move(other.own_);
  bits_ = attached ? other.bits_ : own_.data();
  width_ = other.width_;
  height_ = other.height_;
  // other is left empty and detached, so it no longer refers to the transferred pixels.
  other.own_.clear();
  other.bits_ = nullptr;
  other.width_ = other.height_ = 0;
  return *this;
}

void Bitmap32::Own(int width, int height, uint32_t fill) {
  if (width <= 0 || height <= 0) {
    own_.clear();
    bits_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  // The size is multiplied in size_t, so large dimensions do not overflow int.
  own_.assign(static_cast<std::size_t>(width) * height, fill);
  bits_ = own_.data();
  width_ = width;
  height_ = height;
}

void Bitmap32::SetSize(int width, int height, uint32_t fill) { Own(width, height, fill); }

void Bitmap32::Attach(uint32_t* bits, int width, int height) {
  // Owned pixels are dropped even when the new memory is rejected.
  own_.clear();
  if (!bits || width <= 0 || height <= 0) {
    bits_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  bits_ = bits;
  width_ = width;
  height_ = height;
}

uint32_t Bitmap32::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

void Bitmap32::SetPixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = argb;
}

void Bitmap32::Clear(uint32_t argb) {
  if (bits_) std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, argb);
}

void Bitmap32::FillRect(PixelRect r, uint32_t argb) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width_);
  r.bottom = std::min(r.bottom, height_);
  // std::max(left, right) turns a fully clipped or inverted span into an empty fill. Example: in a
  // 10-wide picture, left -3 and right 4 fill columns 0..3.
  for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + std::max(r.left, r.right), argb);
}

namespace {
// Clips a copy of w x h pixels from (sx, sy) in a picture of sw x sh to (dx, dy)
// in one of dw x dh. False when nothing remains.
bool ClipCopy(int sw, int sh, int dw, int dh, int& sx, int& sy, int& dx, int& dy, int& w, int& h) {
  // Each negative origin, source or destination, trims the size and shifts the other origin by the
  // same amount. Example: sx -2, dx 5, w 10 becomes sx 0, dx 7, w 8.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  // Then the size is limited by what remains in both pictures.
  w = std::min({w, sw - sx, dw - dx});
  h = std::min({h, sh - sy, dh - dy});
  return w > 0 && h > 0;
}
}  // namespace

void Bitmap32::CopyFrom(const Bitmap32& src, PixelRect srcRect, int x, int y) {
  int sx = srcRect.left, sy = srcRect.top, w = srcRect.Width(), h = srcRect.Height();
  if (!ClipCopy(src.width_, src.height_, width_, height_, sx, sy, x, y, w, h)) return;
  // Rows are copied one at a time, because the two pictures' rows have different lengths.
  for (int row = 0; row < h; ++row) std::copy_n(src.Row(sy + row) + sx, w, Row(y + row) + x);
}

uint32_t BlendPixel(uint32_t front, uint32_t back) {
  uint32_t fa = AlphaOf(front);
  if (fa == 255) return front;
  if (fa == 0) return back;
  uint32_t ba = AlphaOf(back);
  // Result alpha: fa + ba * (1 - fa), all in 0..255 units.
  uint32_t bw = ba * (255 - fa);  // back's weight, times 255
  uint32_t ra255 = fa * 255 + bw;
  if (ra255 == 0) return 0;
  auto channel = [&](int shift) {
    uint32_t fc = (front >> shift) & 0xFF, bc = (back >> shift) & 0xFF;
    // Adding ra255 / 2 rounds to the nearest value. Each colour counts by its share of the
    // result's alpha, so a nearly clear back adds little colour.
    return (fc * fa * 255 + bc * bw + ra255 / 2) / ra255;
  };
  uint32_t ra = (ra255 + 127) / 255;
  return (ra << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void Bitmap32::Draw(const Bitmap32& src, int x, int y) {
  // The whole of src is drawn; a negative x or y moves sx or sy during clipping.
  int sx = 0, sy = 0, w = src.width_, h = src.height_;
  if (!ClipCopy(src.width_, src.height_, width_, height_, sx, sy, x, y, w, h)) return;
  for (int row = 0; row < h; ++row) {
    const uint32_t* s = src.Row(sy + row) + sx;
    uint32_t* d = Row(y + row) + x;
    for (int i = 0; i < w; ++i) d[i] = BlendPixel(s[i], d[i]);
  }
}

namespace {
// Bilinear sample of src at (fx, fy) in source pixel units (pixel centres at .5).
uint32_t Sample(const Bitmap32& src, double fx, double fy) {
  // Example: fx 1.75 becomes 1.25, so x0 is 1 and ax is 0.25, a quarter of the way to the next
  // column.
  fx -= 0.5;
  fy -= 0.5;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  double ax = fx - x0, ay = fy - y0;
  auto at = [&](int x, int y) {
    // Coordinates past the edge repeat the border pixels instead of reading outside the picture.
    x = std::clamp(x, 0, src.Width() - 1);
    y = std::clamp(y, 0, src.Height() - 1);
    return src.Row(y)[x];
  };
  uint32_t p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
  double wgt[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
  // Weighted in premultiplied form so that transparent pixels lend no colour.
  double a = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    double pa = AlphaOf(p[i]) * wgt[i];
    a += pa;
    r += ((p[i] >> 16) & 0xFF) * pa;
    g += ((p[i] >> 8) & 0xFF) * pa;
    b += (p[i] & 0xFF) * pa;
  }
  // Near-zero coverage gives transparent black, which also avoids dividing by a tiny a.
  if (a < 0.5) return 0;
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
  return ArgbOf(static_cast<uint8_t>(c(a)), static_cast<uint8_t>(c(r / a)), static_cast<uint8_t>(c(g / a)),
                static_cast<uint8_t>(c(b / a)));
}
}  // namespace

void Bitmap32::DrawStretched(const Bitmap32& src, PixelRect dst) {
  if (src.Empty() || dst.Empty()) return;
  // At equal size no resampling is needed, so a plain blend keeps the pixels exact.
  if (dst.Width() == src.width_ && dst.Height() == src.height_) {
    Draw(src, dst.left, dst.top);
    return;
  }
  // Example: src 10 wide drawn 20 wide gives sx 0.5, and destination column 3 samples at 3.5 * 0.5
  // = 1.75.
  double sx = double(src.width_) / dst.Width(), sy = double(src.height_) / dst.Height();
  int y0 = std::max(dst.top, 0), y1 = std::min(dst.bottom, height_);
  int x0 = std::max(dst.left, 0), x1 = std::min(dst.right, width_);
  for (int y = y0; y < y1; ++y) {
    uint32_t* d = Row(y);
    for (int x = x0; x < x1; ++x) {
      d[x] = BlendPixel(Sample(src, (x - dst.left + 0.5) * sx, (y - dst.top + 0.5) * sy), d[x]);
    }
  }
}

void Bitmap32::MultiplyAlpha(int opacity) {
  opacity = std::clamp(opacity, 0, 255);
  std::size_t n = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < n; ++i) {
    // Example: alpha 200 at opacity 128 gives 200 * 128 / 255 = 100.
    uint32_t a = AlphaOf(bits_[i]) * static_cast<uint32_t>(opacity) / 255;
    bits_[i] = (bits_[i] & 0x00FFFFFF) | (a << 24);
  }
}

void Bitmap32::MultiplyAll(int opacity) {
  opacity = std::clamp(opacity, 0, 255);
  std::size_t n = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < n; ++i) {
    uint32_t c = bits_[i], out = 0;
    // All four bytes are scaled, the colour channels included, so pixels darken toward transparent
    // black.
    for (int shift = 0; shift < 32; shift += 8) out |= (((c >> shift) & 0xFF) * static_cast<uint32_t>(opacity) / 255) << shift;
    bits_[i] = out;
  }
}

void Bitmap32::SetAlpha(uint8_t alpha) {
  std::size_t n = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < n; ++i) bits_[i] = (bits_[i] & 0x00FFFFFF) | (uint32_t(alpha) << 24);
}

bool Bitmap32::operator==(const Bitmap32& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  // Only the width * height pixels are compared, so owned and attached pictures with equal pixels
  // are equal.
  return std::equal(bits_, bits_ + static_cast<std::size_t>(width_) * height_, other.bits_);
}

}  // namespace omk
