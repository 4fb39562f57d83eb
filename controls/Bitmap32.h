#pragma once
// A 32-bit picture: one 0xAARRGGBB value per pixel, rows top-down, colour not
// premultiplied by alpha (the form PNG files hold). Its memory is either its
// own or attached from elsewhere (a DIB section), so the same pixel
// operations serve pictures in memory and surfaces that GDI draws on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace omk {

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

constexpr uint32_t ArgbOf(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}
constexpr uint8_t AlphaOf(uint32_t c) { return uint8_t(c >> 24); }

class Bitmap32 {
 public:
  Bitmap32() = default;
  Bitmap32(int width, int height, uint32_t fill = 0);
  Bitmap32(const Bitmap32& other);  // always a deep copy into own memory
  Bitmap32& operator=(const Bitmap32& other);
  Bitmap32(Bitmap32&& other) noexcept;
  Bitmap32& operator=(Bitmap32&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Resizes to own memory filled with fill; a size of 0 or less empties it.
  void SetSize(int width, int height, uint32_t fill = 0);
  // Uses outside memory of width * height pixels, which must outlive this
  // picture or the next SetSize/Attach.
  void Attach(uint32_t* bits, int width, int height);

  uint32_t* Bits() { return bits_; }
  const uint32_t* Bits() const { return bits_; }
  uint32_t* Row(int y) { return bits_ + static_cast<std::size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * width_; }
  // Out-of-range reads give 0; out-of-range writes are ignored.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t argb);

  void Clear(uint32_t argb);
  void FillRect(PixelRect r, uint32_t argb);  // replaces, clipped
  // Copies the pixels of src's rectangle to (x, y) unblended, clipped on both sides.
  void CopyFrom(const Bitmap32& src, PixelRect srcRect, int x, int y);
  // Blends src at (x, y): src over this, alpha merged (the result's alpha
  // is that of src laid over this picture), clipped.
  void Draw(const Bitmap32& src, int x, int y);
  // Blends src scaled into dst (bilinear when the sizes differ), clipped.
  void DrawStretched(const Bitmap32& src, PixelRect dst);
  // Multiplies every alpha value by opacity / 255 (whole-number division).
  void MultiplyAlpha(int opacity);
  // Multiplies all four channels by opacity / 255.
  void MultiplyAll(int opacity);
  void SetAlpha(uint8_t alpha);
  bool operator==(const Bitmap32& other) const;

 private:
  void Own(int width, int height, uint32_t fill);
  std::vector<uint32_t> own_;
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The pixel of front laid over back, alpha merged.
uint32_t BlendPixel(uint32_t front, uint32_t back);

}  // namespace omk
