#pragma once
// The geometry and pixels of a screen capture: the region between the point
// where the button went down and the point where it came up, the rubber band
// drawn while the user drags, and the region cut out of the frozen screen
// picture. Everything is in the picture's pixels.
#include "controls/Bitmap32.h"

namespace omk {

struct CapturePoint {
  int x = 0, y = 0;
};

// The region between two corners: left and top are the smaller coordinates,
// right and bottom the larger, so the column and the row of the larger
// coordinates are not part of it (a drag of 100 to the right gives 100
// columns). Either drag direction gives the same region.
PixelRect RegionBetween(CapturePoint anchor, CapturePoint pointer);

// The rubber band's pixels: the outline (one pixel wide, through both
// corners, its far column and row included) and the interior inside it.
PixelRect BandOutline(CapturePoint anchor, CapturePoint pointer);  // right and bottom exclusive
PixelRect BandInterior(CapturePoint anchor, CapturePoint pointer);

// The outline's colour.
constexpr uint32_t kBandColor = ArgbOf(255, 248, 248, 248);

// Draws the band into target, whose pixel (0, 0) is the picture's pixel
// origin: the outline in kBandColor and mask stretched and blended over the
// interior. Only target's pixels change.
void DrawRubberBand(Bitmap32& target, CapturePoint origin, CapturePoint anchor, CapturePoint pointer,
                    const Bitmap32& mask);

// The region's pixels copied from picture (clipped to it); empty for an
// empty region.
Bitmap32 CutRegion(const Bitmap32& picture, PixelRect region);

}  // namespace omk
