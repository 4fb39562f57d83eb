/*
 * Computes capture rectangles from two corner points and draws or cuts pixels with them.
 * RegionBetween orders the corners, the outline grows that region by one pixel right and down, and
 * the interior shrinks it by one pixel at the top and left.
 */
#include "forum/CaptureRegion.h"

#include <algorithm>

namespace omk {

PixelRect RegionBetween(CapturePoint anchor, CapturePoint pointer) {
  return {std::min(anchor.x, pointer.x), std::min(anchor.y, pointer.y), std::max(anchor.x, pointer.x),
          std::max(anchor.y, pointer.y)};
}

PixelRect BandOutline(CapturePoint anchor, CapturePoint pointer) {
  PixelRect r = RegionBetween(anchor, pointer);
  // Example: anchor (10,10) and pointer (110,60) give a region of 10..110 x 10..60, an outline of
  // 10..111 x 10..61 and an interior of 11..110 x 11..60.
  return {r.left, r.top, r.right + 1, r.bottom + 1};
}

PixelRect BandInterior(CapturePoint anchor, CapturePoint pointer) {
  PixelRect r = RegionBetween(anchor, pointer);
  return {r.left + 1, r.top + 1, r.right, r.bottom};
}

void DrawRubberBand(Bitmap32& target, CapturePoint origin, CapturePoint anchor, CapturePoint pointer,
                    const Bitmap32& mask) {
  const PixelRect o = BandOutline(anchor, pointer);
  // Picture coordinates become target coordinates by subtracting origin.
  const int l = o.left - origin.x, t = o.top - origin.y, r = o.right - origin.x, b = o.bottom - origin.y;
  // The four edges, anchor to pointer and back, corners included.
  target.FillRect({l, t, r, t + 1}, kBandColor);
  target.FillRect({l, b - 1, r, b}, kBandColor);
  target.FillRect({l, t, l + 1, b}, kBandColor);
  target.FillRect({r - 1, t, r, b}, kBandColor);
  const PixelRect in = BandInterior(anchor, pointer);
  // Only the outline is drawn when there is no interior to fill or no mask to fill it with.
  if (!in.Empty() && !mask.Empty())
    target.DrawStretched(mask, {in.left - origin.x, in.top - origin.y, in.right - origin.x, in.bottom - origin.y});
}

Bitmap32 CutRegion(const Bitmap32& picture, PixelRect region) {
  // No bitmap is sized for an empty region.
  if (region.Empty()) return Bitmap32();
  Bitmap32 cut(region.Width(), region.Height());
  cut.CopyFrom(picture, region, 0, 0);
  return cut;
}

}  // namespace omk
