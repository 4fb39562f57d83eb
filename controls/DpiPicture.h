#pragma once
// A picture with an optional twin drawn at twice the size, and how either
// becomes the pixels of a given size: above 96 DPI the twin is used (copied
// as it is at 200%, averaged down at 125% and 150%), so pictures stay sharp
// instead of being stretched from their 96-DPI pixels.
#include "controls/Bitmap32.h"
#include "controls/SkinPicture.h"

namespace omk {

// src resized to width x height by averaging the source area under each
// target pixel (colour weighted by alpha): exact for any reduction, and
// blocky rather than blurred when enlarging. Empty when either is empty.
Bitmap32 ResampleArea(const Bitmap32& src, int width, int height);
// src with rows and columns swapped (an up arrow becomes a left arrow).
Bitmap32 Transposed(const Bitmap32& src);

class DpiPicture {
 public:
  DpiPicture() = default;
  // base: the 96-DPI picture; twice: the same at twice its size (ignored
  // unless it is exactly that size).
  DpiPicture(Bitmap32 base, Bitmap32 twice = {});
  // Assigning a plain picture also finds its twin when the picture is one
  // the program carries in both sizes (see SetTwinFinder).
  DpiPicture& operator=(const Bitmap32& base);

  const Bitmap32& Base() const { return base_; }
  const Bitmap32& Twice() const { return twice_; }
  bool Empty() const { return base_.Empty(); }
  int Width() const { return base_.Width(); }    // 96-DPI units
  int Height() const { return base_.Height(); }

  // The picture at width x height pixels, drawn for dpi: the base when it
  // is that size, else the twin (as is, or averaged down) when dpi is above
  // 96 and there is one, else the base stretched. Kept until the next call
  // with another size.
  const Bitmap32& At(int width, int height, int dpi) const;
  // Blends At(rect size) onto dst at rect.
  void DrawInto(Bitmap32& dst, PixelRect rect, int dpi) const;

  // The program's source of twins for plain pictures: given a picture,
  // answers its twin or an empty picture. Null: none.
  using TwinFinder = const Bitmap32& (*)(const Bitmap32& base);
  static void SetTwinFinder(TwinFinder finder);
  static const Bitmap32& FindTwin(const Bitmap32& base);

 private:
  Bitmap32 base_, twice_;
  mutable Bitmap32 sized_;
  mutable int sizedDpi_ = 0;
};

// Blends base (or its twin, found when not given) onto dst at rect, sized as
// DpiPicture::At does, for pictures that are drawn seldom enough to need no
// cache (glyphs).
void DrawAtDpi(Bitmap32& dst, const Bitmap32& base, const Bitmap32& twice, PixelRect rect, int dpi);

// A skin picture resized nine-part (edges kept, middle tiled; see JoinNine)
// to width x height pixels at dpi, built from the twin above 96 DPI with the
// split doubled, then averaged down to the size. Empty when the split does
// not fit the picture.
Bitmap32 NineAtDpi(const Bitmap32& base, const Bitmap32& twice, const TQuelUIPadding& split, int width, int height,
                   int dpi);

}  // namespace omk
