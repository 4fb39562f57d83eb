/*
 * Checks Bitmap32's pixel helpers on hand-worked values. Covered: alpha blending of two ARGB
 * pixels, clipping of copies and draws at every edge, stretching a solid picture, copy and move of
 * a bitmap attached to outside memory, and scaling every channel.
 */
#include "controls/Bitmap32.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace omk {
namespace {

TEST(Bitmap32, BlendMergesAlpha) {
  // Third case: a red front at alpha 128 over opaque blue gives alpha 255, red 128 and blue 127.
  // The back keeps the share of 255 that the front leaves.
  struct Case { uint32_t front, back, expected; } cases[] = {
      {ArgbOf(255, 1, 2, 3), ArgbOf(255, 9, 9, 9), ArgbOf(255, 1, 2, 3)},      // opaque front wins
      {ArgbOf(0, 1, 2, 3), ArgbOf(77, 9, 9, 9), ArgbOf(77, 9, 9, 9)},          // clear front changes nothing
      {ArgbOf(128, 255, 0, 0), ArgbOf(255, 0, 0, 255), ArgbOf(255, 128, 0, 127)},
      {ArgbOf(128, 255, 0, 0), ArgbOf(0, 0, 0, 255), ArgbOf(128, 255, 0, 0)},  // onto nothing keeps the colour
      {ArgbOf(0, 0, 0, 0), ArgbOf(0, 0, 0, 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendPixel(c.front, c.back), c.expected) << std::hex << c.front;
}

TEST(Bitmap32, CopyAndDrawClipAtEveryEdge) {
  Bitmap32 src(4, 4, ArgbOf(255, 1, 1, 1));
  auto count = [](const Bitmap32& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != 0;
    return n;
  };
  for (int pos : {-5, -3, -1, 0, 2, 5, 9}) {
    // Side of the overlap of the 4-pixel source at pos with the 6-pixel target. For pos -3: min(1,
    // 6) - 0 = 1. For pos 5: 6 - 5 = 1. For pos 9 the difference is negative, so 0.
    int side = std::max(0, std::min(pos + 4, 6) - std::max(pos, 0));
    Bitmap32 copied(6, 6, 0), drawn(6, 6, 0);
    copied.CopyFrom(src, {0, 0, 4, 4}, pos, pos);
    drawn.Draw(src, pos, pos);
    EXPECT_EQ(count(copied), side * side) << pos;
    EXPECT_EQ(count(drawn), side * side) << pos;
  }
  // A source rectangle reaching outside the source keeps its offset.
  Bitmap32 dst(3, 3, 0);
  // The offset of -1 puts source pixel (0, 0) at target (1, 1). Only a 2 x 2 block of the 3 x 3
  // target is filled, and (0, 0) stays clear.
  dst.CopyFrom(src, {-1, -1, 20, 20}, 0, 0);
  EXPECT_EQ(dst.Pixel(0, 0), 0u);
  EXPECT_EQ(dst.Pixel(1, 1), ArgbOf(255, 1, 1, 1));
  EXPECT_EQ(count(dst), 4);
}

TEST(Bitmap32, StretchKeepsSolidColourAndCopiesAreDeep) {
  Bitmap32 src(3, 2, ArgbOf(255, 40, 50, 60));
  Bitmap32 dst(9, 6, 0);
  dst.DrawStretched(src, {0, 0, 9, 6});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(dst.Pixel(x, y), ArgbOf(255, 40, 50, 60));
  uint32_t outside[4] = {1, 2, 3, 4};
  Bitmap32 view;
  view.Attach(outside, 2, 2);
  // Copying an attached bitmap gives it its own pixels, so writing to the copy leaves the outside
  // array as it was.
  Bitmap32 copy = view;
  copy.SetPixel(0, 0, 99);
  EXPECT_EQ(outside[0], 1u);
  // Moving keeps the attached pointer.
  Bitmap32 moved = std::move(view);
  EXPECT_EQ(moved.Bits(), outside);
}

TEST(Bitmap32, MultiplyAllScalesEveryChannel) {
  Bitmap32 b(1, 1, ArgbOf(255, 200, 100, 50));
  // 128 out of 255 scales each channel: 200 becomes 100, 100 becomes 50, 50 becomes 25, and alpha
  // becomes 128.
  b.MultiplyAll(128);
  EXPECT_EQ(b.Pixel(0, 0), ArgbOf(128, 100, 50, 25));
}

}  // namespace
}  // namespace omk
