#include "controls/DpiPicture.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

// A 2 x 2 picture and its twin, where each twin pixel differs so that the
// test sees which one was drawn.
Bitmap32 Base() {
  Bitmap32 b(2, 2, ArgbOf(255, 200, 0, 0));
  return b;
}
Bitmap32 Twin() {
  Bitmap32 t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, ArgbOf(255, 0, uint8_t(x * 60), uint8_t(y * 60)));
  return t;
}

TEST(DpiPicture, AveragesAreaWeightedByAlpha) {
  // Halving averages each 2 x 2 block exactly.
  Bitmap32 src(4, 2);
  src.FillRect({0, 0, 2, 2}, ArgbOf(255, 0, 0, 0));
  src.FillRect({2, 0, 4, 2}, ArgbOf(255, 200, 100, 50));
  src.SetPixel(1, 1, ArgbOf(255, 200, 200, 200));
  Bitmap32 half = ResampleArea(src, 2, 1);
  EXPECT_EQ(half.Pixel(0, 0), ArgbOf(255, 50, 50, 50));
  EXPECT_EQ(half.Pixel(1, 0), ArgbOf(255, 200, 100, 50));
  // A transparent neighbour lends no colour, only transparency.
  Bitmap32 edge(2, 1);
  edge.SetPixel(0, 0, ArgbOf(255, 0, 120, 212));
  edge.SetPixel(1, 0, ArgbOf(0, 255, 255, 255));
  EXPECT_EQ(ResampleArea(edge, 1, 1).Pixel(0, 0), ArgbOf(128, 0, 120, 212));
  // Three quarters (150 % from a twin): the middle pixel takes from two.
  Bitmap32 row(4, 1);
  for (int x = 0; x < 4; ++x) row.SetPixel(x, 0, ArgbOf(255, uint8_t(x * 80), 0, 0));
  Bitmap32 three = ResampleArea(row, 3, 1);
  EXPECT_EQ(three.Pixel(0, 0), ArgbOf(255, 20, 0, 0));   // 3/4 of 0, 1/4 of 80
  EXPECT_EQ(three.Pixel(1, 0), ArgbOf(255, 120, 0, 0));  // half of 80 and of 160
  EXPECT_EQ(three.Pixel(2, 0), ArgbOf(255, 220, 0, 0));
  EXPECT_TRUE(ResampleArea(Bitmap32(), 3, 3).Empty());
  EXPECT_TRUE(ResampleArea(row, 0, 3).Empty());
}

TEST(DpiPicture, PicksTheTwinAboveNinetySixDpi) {
  DpiPicture p(Base(), Twin());
  EXPECT_EQ(p.At(2, 2, 96), Base());
  EXPECT_EQ(p.At(2, 2, 192), Base()) << "a picture shown at its own size is never resampled";
  EXPECT_EQ(p.At(4, 4, 192), Twin());
  EXPECT_EQ(p.At(3, 3, 144), ResampleArea(Twin(), 3, 3));
  EXPECT_EQ(p.At(3, 3, 144), ResampleArea(Twin(), 3, 3)) << "kept for the next paint";
  // At 96 DPI the twin is not used even for a larger size.
  Bitmap32 up = p.At(4, 4, 96);
  EXPECT_EQ(up.Pixel(0, 0), ArgbOf(255, 200, 0, 0));
  // A twin of the wrong size is dropped.
  DpiPicture wrong(Base(), Bitmap32(5, 4, ArgbOf(255, 1, 1, 1)));
  EXPECT_TRUE(wrong.Twice().Empty());
  EXPECT_EQ(wrong.At(4, 4, 192).Pixel(0, 0), ArgbOf(255, 200, 0, 0));
  Bitmap32 dst(6, 6, 0);
  p.DrawInto(dst, {1, 1, 5, 5}, 192);
  EXPECT_EQ(dst.Pixel(4, 4), Twin().Pixel(3, 3));
  EXPECT_EQ(dst.Pixel(0, 0), 0u);
}

TEST(DpiPicture, FindsTwinsOfPlainPictures) {
  static Bitmap32 known = Base(), twin = Twin();
  DpiPicture::SetTwinFinder([](const Bitmap32& b) -> const Bitmap32& {
    static const Bitmap32 none;
    return b == known ? twin : none;
  });
  DpiPicture p;
  p = Base();
  EXPECT_EQ(p.Twice(), Twin());
  p = Bitmap32(3, 3, 1);
  EXPECT_TRUE(p.Twice().Empty());
  DpiPicture::SetTwinFinder(nullptr);
  p = Base();
  EXPECT_TRUE(p.Twice().Empty());
}

TEST(DpiPicture, NinePartAtDpiKeepsEdgesFromTheTwin) {
  // 4 x 4 with a 1-pixel border; twin 8 x 8 with a 2-pixel border.
  Bitmap32 base(4, 4, ArgbOf(255, 255, 255, 255)), twice(8, 8, ArgbOf(255, 255, 255, 255));
  base.FillRect({1, 1, 3, 3}, ArgbOf(255, 0, 0, 255));
  twice.FillRect({2, 2, 6, 6}, ArgbOf(255, 0, 0, 255));
  TQuelUIPadding split{1, 1, 3, 3};
  Bitmap32 at100 = NineAtDpi(base, twice, split, 10, 6, 96);
  EXPECT_EQ(at100, JoinNine(10, 6, *SplitNine(base, split, 255)));
  Bitmap32 at200 = NineAtDpi(base, twice, split, 20, 12, 192);
  EXPECT_EQ(at200, JoinNine(20, 12, *SplitNine(twice, {2, 2, 6, 6}, 255)));
  // 150 %: built at twice the 96-DPI size, averaged down; the border is 1.5 pixels.
  Bitmap32 at150 = NineAtDpi(base, twice, split, 15, 9, 144);
  ASSERT_EQ(at150.Width(), 15);
  EXPECT_EQ(at150.Pixel(0, 4), ArgbOf(255, 255, 255, 255));
  EXPECT_EQ(at150.Pixel(1, 4), ArgbOf(255, 128, 128, 255));
  EXPECT_EQ(at150.Pixel(7, 4), ArgbOf(255, 0, 0, 255));
  // Without a twin, or with a split outside the picture.
  EXPECT_EQ(NineAtDpi(base, {}, split, 10, 6, 96), at100);
  EXPECT_EQ(NineAtDpi(base, {}, split, 15, 9, 144).Width(), 15);
  EXPECT_TRUE(NineAtDpi(base, twice, {1, 1, 9, 3}, 10, 6, 96).Empty());
  EXPECT_TRUE(NineAtDpi(base, twice, split, 0, 6, 96).Empty());
}

TEST(DpiPicture, TurnsPictures) {
  Bitmap32 p(3, 2);
  p.SetPixel(2, 0, 7);
  p.SetPixel(0, 1, 9);
  Bitmap32 t = Transposed(p);
  ASSERT_EQ(t.Width(), 2);
  ASSERT_EQ(t.Height(), 3);
  EXPECT_EQ(t.Pixel(0, 2), 7u);
  EXPECT_EQ(t.Pixel(1, 0), 9u);
  EXPECT_EQ(Transposed(t), p);
}

}  // namespace
}  // namespace omk
