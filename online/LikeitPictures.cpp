#include "online/LikeitPictures.h"

#include <cmath>

#include "controls/Canvas32.h"
#include "platform/win/Handles.h"

namespace omk {

namespace {

// Whether (x, y) lies inside a five-pointed star around (cx, cy) of outer
// radius r, its first point up: the ten corners alternate between r and an
// inner radius, and a ray to the right crosses the outline an odd number of times.
bool InStar(double x, double y, double cx, double cy, double r) {
  const double pi = 3.14159265358979;
  double px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? r : r * 0.42;
    const double angle = -pi / 2 + i * pi / 5;
    px[i] = cx + radius * std::cos(angle);
    py[i] = cy + radius * std::sin(angle);
  }
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
  return inside;
}

}  // namespace

Bitmap32 RatingPicture(int scale) {
  const int size = 22 * scale;
  Bitmap32 picture(110 * scale, size, 0);
  for (int star = 0; star < 5; ++star) {
    const double cx = star * size + size / 2.0, cy = size / 2.0 + scale, r = size / 2.0 - scale;
    for (int y = 0; y < size; ++y)
      for (int x = star * size; x < (star + 1) * size; ++x)
        if (InStar(x + 0.5, y + 0.5, cx, cy, r)) picture.SetPixel(x, y, ArgbOf(255, 250, 176, 20));
  }
  return picture;
}

Bitmap32 LikeitIconPicture(LikeitIcon icon, int scale) {
  const int size = 32 * scale;
  uint32_t fill = ArgbOf(255, 66, 103, 178);
  const wchar_t* glyph = L"f";
  if (icon == LikeitIcon::Twitter) fill = ArgbOf(255, 29, 161, 242), glyph = L"t";
  if (icon == LikeitIcon::Mail) fill = ArgbOf(255, 219, 68, 55), glyph = L"@";
  TCanvas32 canvas;
  if (!canvas.SetSize(size, size)) return Bitmap32(size, size, fill);
  canvas.Pixels().Clear(0);
  // A disc.
  const double c = size / 2.0, r = size / 2.0 - 0.5;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x + 0.5 - c, y + 0.5 - c) <= r) canvas.Pixels().SetPixel(x, y, fill);
  LOGFONTW lf{};
  lf.lfHeight = -20 * scale;
  lf.lfWeight = FW_BOLD;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcscpy_s(lf.lfFaceName, L"Arial");
  UniqueGdiObject font(CreateFontIndirectW(&lf));
  canvas.DrawText(glyph, {0, 0, size, size}, static_cast<HFONT>(font.Get()), RGB(255, 255, 255),
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return canvas.Pixels();
}

}  // namespace omk
