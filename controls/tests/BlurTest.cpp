#include "controls/Blur.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

TEST(Blur, SpreadsAPointSymmetricallyAndKeepsItsColour) {
  Bitmap32 b(9, 9);
  b.SetPixel(4, 4, ArgbOf(255, 10, 200, 30));
  GaussianBlur(b, 3);
  EXPECT_LT(AlphaOf(b.Pixel(4, 4)), 255);
  EXPECT_GT(AlphaOf(b.Pixel(5, 4)), 0);
  EXPECT_EQ(AlphaOf(b.Pixel(3, 4)), AlphaOf(b.Pixel(5, 4)));
  EXPECT_EQ(AlphaOf(b.Pixel(4, 2)), AlphaOf(b.Pixel(2, 4)));
  EXPECT_EQ(b.Pixel(5, 5) & 0xFFFFFF, 0x0AC81Eu);  // colour of the blurred pixel stays the point's
  EXPECT_EQ(b.Pixel(0, 0), 0u);                    // beyond the radius nothing
}

TEST(Blur, NoRadiusOrNoPictureChangesNothing) {
  Bitmap32 b(3, 3, ArgbOf(255, 1, 2, 3));
  Bitmap32 copy = b;
  GaussianBlur(b, 0);
  EXPECT_EQ(b, copy);
  Bitmap32 empty;
  GaussianBlur(empty, 5);
  EXPECT_TRUE(empty.Empty());
  Bitmap32 one(1, 1, ArgbOf(255, 9, 9, 9));
  GaussianBlur(one, 4);  // the edge counts as clear
  EXPECT_LT(AlphaOf(one.Pixel(0, 0)), 255);
  EXPECT_EQ(one.Pixel(0, 0) & 0xFFFFFF, 0x090909u);
}

}  // namespace
}  // namespace omk
