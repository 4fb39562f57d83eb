/*
 * Cuts rectangles out of skin pictures and rebuilds them at new sizes. Part copies one rectangle
 * into a new picture and Tile repeats a picture over an area. CutState, MakeThreePart, SplitNine
 * and JoinNine combine these, copying edges and corners as they are and tiling the middles.
 * Opacity is applied by multiplying the alpha of the cut parts.
 */
#include "controls/SkinPicture.h"

#include <algorithm>

namespace omk {

namespace {

Bitmap32 Part(const Bitmap32& picture, PixelRect r) {
  Bitmap32 out(r.Width(), r.Height());
  out.CopyFrom(picture, r, 0, 0);
  return out;
}

// Fills dst's rectangle with copies of tile side by side and row by row,
// the last copies cut off at the rectangle's right and bottom edges.
void Tile(Bitmap32& dst, const Bitmap32& tile, PixelRect area) {
  if (tile.Empty() || area.Empty()) return;
  for (int y = area.top; y < area.bottom; y += tile.Height()) {
    for (int x = area.left; x < area.right; x += tile.Width()) {
      // The last copy in each row and column is clipped to what is left of the area.
      PixelRect src{0, 0, std::min(tile.Width(), area.right - x), std::min(tile.Height(), area.bottom - y)};
      dst.CopyFrom(tile, src, x, y);
    }
  }
}

}  // namespace

Bitmap32 CutState(const Bitmap32& strip, int count, int index) {
  // Example: a strip 96 wide with count 8 gives states 12 wide; index 3 covers columns 36..47. A
  // width not divisible by count gives none.
  if (strip.Empty() || count < 1 || index < 0 || index >= count || strip.Width() % count != 0) return {};
  int w = strip.Width() / count;
  return Part(strip, {index * w, 0, index * w + w, strip.Height()});
}

Bitmap32 MakeThreePart(const Bitmap32& picture, int left, int right, int opacity, int width) {
  if (picture.Empty() || opacity < 0 || opacity > 255 || left == 0 || right == 0 || right < left ||
      left > picture.Width() || left < 0 || width <= 0)
    return {};
  // right past the picture's width is pulled in to it, leaving an empty right part.
  right = std::min(right, picture.Width());
  int h = picture.Height();
  Bitmap32 leftPart = Part(picture, {0, 0, left, h});
  Bitmap32 middle = Part(picture, {left, 0, right, h});
  Bitmap32 rightPart = Part(picture, {right, 0, picture.Width(), h});
  for (Bitmap32* p : {&leftPart, &middle, &rightPart}) p->MultiplyAlpha(opacity);

  Bitmap32 out(width, h);
  // Example: a picture 30 wide with left 10 and right 20, at width 55, tiles the middle over
  // columns 10..44 (three copies and 5 columns). The right part is then placed at column 45.
  if (width > leftPart.Width() + rightPart.Width())
    Tile(out, middle, {leftPart.Width(), 0, width - rightPart.Width(), h});
  // The edges are copied after the tiling, so they sit on top of it.
  out.CopyFrom(leftPart, {0, 0, leftPart.Width(), h}, 0, 0);
  out.CopyFrom(rightPart, {0, 0, rightPart.Width(), h}, width - rightPart.Width(), 0);
  return out;
}

std::optional<NineParts> SplitNine(const Bitmap32& picture, const TQuelUIPadding& s, int opacity) {
  if (picture.Empty() || opacity < 0 || opacity > 255) return std::nullopt;
  // Left may be 0, which makes an empty left column, but the middle and right columns keep at
  // least one pixel each.
  if (!(s.Left >= 0 && s.Left < s.Right && s.Right < picture.Width())) return std::nullopt;
  if (!(s.Top >= 0 && s.Top < s.Bottom && s.Bottom < picture.Height())) return std::nullopt;
  const int xs[4] = {0, s.Left, s.Right, picture.Width()};
  const int ys[4] = {0, s.Top, s.Bottom, picture.Height()};
  NineParts parts;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Bitmap32& p = parts[row * 3 + col];
      p = Part(picture, {xs[col], ys[row], xs[col + 1], ys[row + 1]});
      p.MultiplyAlpha(opacity);
    }
  }
  return parts;
}

Bitmap32 JoinNine(int width, int height, const NineParts& p) {
  // Edge sizes come from the corners, so parts from SplitNine are expected. At least one pixel of
  // middle is needed each way, or the answer is none.
  int lw = p[0].Width(), rw = p[2].Width(), th = p[0].Height(), bh = p[6].Height();
  if (width < lw + rw + 1 || height < th + bh + 1) return {};
  Bitmap32 out(width, height);
  int midR = width - rw, midB = height - bh;
  Tile(out, p[1], {lw, 0, midR, th});
  Tile(out, p[7], {lw, midB, midR, height});
  Tile(out, p[3], {0, th, lw, midB});
  Tile(out, p[5], {midR, th, width, midB});
  Tile(out, p[4], {lw, th, midR, midB});
  // Corners go last, over any tile copies that reached them.
  out.CopyFrom(p[0], {0, 0, lw, th}, 0, 0);
  out.CopyFrom(p[2], {0, 0, rw, p[2].Height()}, midR, 0);
  out.CopyFrom(p[6], {0, 0, p[6].Width(), bh}, 0, midB);
  out.CopyFrom(p[8], {0, 0, p[8].Width(), p[8].Height()}, midR, midB);
  return out;
}

void FadePicture(Bitmap32& picture, int opacity) { picture.MultiplyAlpha(opacity); }

}  // namespace omk
