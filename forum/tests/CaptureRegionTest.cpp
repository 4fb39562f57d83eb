// The region between the corners of a drag, the rubber band drawn while
// dragging and the region cut from the frozen picture.
#include "forum/CaptureRegion.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

// Each pixel has a colour of its own.
Bitmap32 Pattern(int width, int height) {
  Bitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, ArgbOf(255, uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
  return picture;
}

TEST(CaptureRegion, EitherDragDirectionGivesTheSameRegionWithoutTheFarEdge) {
  const CapturePoint corners[][2] = {
      {{10, 20}, {110, 70}}, {{110, 70}, {10, 20}}, {{110, 20}, {10, 70}}, {{10, 70}, {110, 20}}};
  for (const auto& c : corners) {
    const PixelRect r = RegionBetween(c[0], c[1]);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
  }
  EXPECT_TRUE(RegionBetween({30, 40}, {30, 40}).Empty()) << "a click";
  EXPECT_TRUE(RegionBetween({30, 40}, {90, 40}).Empty()) << "a line";
}

TEST(CaptureRegion, TheBandIsAnOutlineThroughBothCornersAndAMaskedInterior) {
  const Bitmap32 screen = Pattern(200, 120);
  const Bitmap32 mask(1, 1, ArgbOf(26, 0, 0, 0));
  Bitmap32 shown = screen;
  DrawRubberBand(shown, {0, 0}, {110, 70}, {10, 20}, mask);
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      const bool inBox = x >= 10 && x <= 110 && y >= 20 && y <= 70;
      const bool onEdge = inBox && (x == 10 || x == 110 || y == 20 || y == 70);
      const uint32_t expected = onEdge ? kBandColor : inBox ? BlendPixel(mask.Pixel(0, 0), screen.Pixel(x, y))
                                                            : screen.Pixel(x, y);
      ASSERT_EQ(shown.Pixel(x, y), expected) << "at " << x << "," << y;
    }
  }
  // The mask darkens what it covers.
  EXPECT_LT(shown.Pixel(60, 45) & 0xFF, screen.Pixel(60, 45) & 0xFF);
}

TEST(CaptureRegion, ThePaintedPartsOfTheBandMatchTheWholeBand) {
  // The window paints only what changed: a part drawn with its origin is
  // the same part of the whole picture with the band.
  const Bitmap32 screen = Pattern(200, 120);
  const Bitmap32 mask(1, 1, ArgbOf(26, 0, 0, 0));
  Bitmap32 whole = screen;
  DrawRubberBand(whole, {0, 0}, {10, 20}, {110, 70}, mask);
  const PixelRect parts[] = {{0, 0, 200, 120}, {5, 15, 30, 40}, {100, 60, 130, 90}, {50, 25, 51, 26}, {0, 69, 200, 72}};
  for (const PixelRect& part : parts) {
    Bitmap32 piece(part.Width(), part.Height());
    piece.CopyFrom(screen, part, 0, 0);
    DrawRubberBand(piece, {part.left, part.top}, {10, 20}, {110, 70}, mask);
    EXPECT_EQ(piece, CutRegion(whole, part)) << part.left << "," << part.top;
  }
}

TEST(CaptureRegion, TheCutRegionHoldsThePicturesPixels) {
  const Bitmap32 screen = Pattern(200, 120);
  const Bitmap32 cut = CutRegion(screen, RegionBetween({110, 70}, {10, 20}));
  ASSERT_EQ(cut.Width(), 100);
  ASSERT_EQ(cut.Height(), 50);
  for (int y = 0; y < cut.Height(); ++y)
    for (int x = 0; x < cut.Width(); ++x) ASSERT_EQ(cut.Pixel(x, y), screen.Pixel(10 + x, 20 + y));
  EXPECT_TRUE(CutRegion(screen, RegionBetween({5, 5}, {5, 50})).Empty());
}

}  // namespace
}  // namespace omk
