/*
 * Tests the skin picture helpers on bitmaps whose every pixel encodes its own coordinates. Each
 * test builds a tagged bitmap, runs one helper (cutting a state out of a strip, three-part
 * stretching, nine-part split and join, or fading), then decodes the result with TagX and TagY to
 * see which source pixel landed where. Impossible inputs are expected to give an empty bitmap or
 * an empty optional rather than a partial result.
 */
#include "controls/SkinPicture.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

// Every pixel names its own position, so a misplaced copy shows at once.
uint32_t Tag(int x, int y) { return ArgbOf(200, uint8_t(x), uint8_t(x >> 8), uint8_t(y)); }
// Rebuilds x from the byte at bits 16–23 (low) and bits 8–15 (high), matching where Tag put them;
// for example x 419 is stored as 163 and 1.
int TagX(uint32_t c) { return int((c >> 16) & 0xFF) | (int((c >> 8) & 0xFF) << 8); }
// Only one byte holds y, so y is exact below 256; every test here stays under 34.
int TagY(uint32_t c) { return int(c & 0xFF); }

Bitmap32 Tagged(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Tag(x, y));
  return b;
}

TEST(SkinPicture, CutStateTakesTheIndexedColumns) {
  // Four states across 560 columns give 140 each, so state 2 spans source columns 280 to 419.
  Bitmap32 strip = Tagged(560, 34);
  Bitmap32 third = CutState(strip, 4, 2);
  ASSERT_EQ(third.Width(), 140);
  ASSERT_EQ(third.Height(), 34);
  EXPECT_EQ(third.Pixel(0, 0), Tag(280, 0));
  EXPECT_EQ(third.Pixel(139, 33), Tag(419, 33));
}

TEST(SkinPicture, CutStateRefusesImpossibleCuts) {
  // 561 columns do not divide by 4, and the cut is refused rather than rounded.
  Bitmap32 strip = Tagged(561, 34);
  EXPECT_TRUE(CutState(strip, 4, 0).Empty());          // no whole multiple
  EXPECT_TRUE(CutState(Tagged(560, 34), 4, 4).Empty());  // index past the count
  EXPECT_TRUE(CutState(Tagged(560, 34), 0, 0).Empty());
  EXPECT_TRUE(CutState(Bitmap32(), 1, 0).Empty());
}

// The button strip of 4 states, 560 x 34, split 14 and 28, on a button 200 wide.
TEST(SkinPicture, ThreePartTilesTheMiddleAndKeepsTheEdges) {
  Bitmap32 strip = Tagged(560, 34);
  for (int state = 0; state < 4; ++state) {
    // Split 14 and 28: the left edge is columns 0–13 and the right edge 28–139 (112 wide). The
    // 14-column middle fills 200 - 14 - 112 = 74 columns, from x 14 to 87.
    Bitmap32 out = MakeThreePart(CutState(strip, 4, state), 14, 28, 255, 200);
    ASSERT_EQ(out.Width(), 200);
    ASSERT_EQ(out.Height(), 34);
    int base = state * 140;
    for (int y : {0, 17, 33}) {
      for (int x = 0; x < 200; ++x) {
        int expected;
        if (x < 14) expected = x;
        else if (x < 88) expected = 14 + (x - 14) % 14;  // six copies, the last one 4 columns
        else expected = 28 + (x - 88);
        ASSERT_EQ(TagX(out.Pixel(x, y)), base + expected) << "state " << state << " x " << x;
        ASSERT_EQ(TagY(out.Pixel(x, y)), y);
        // At opacity 255 the tag's alpha of 200 passes through unchanged.
        ASSERT_EQ(AlphaOf(out.Pixel(x, y)), 200);
      }
    }
  }
}

TEST(SkinPicture, ThreePartNarrowerThanItsEdgesDropsTheMiddle) {
  Bitmap32 pic = Tagged(40, 2);
  Bitmap32 out = MakeThreePart(pic, 10, 30, 255, 15);  // edges 10 + 10
  ASSERT_EQ(out.Width(), 15);
  EXPECT_EQ(TagX(out.Pixel(0, 0)), 0);
  EXPECT_EQ(TagX(out.Pixel(4, 0)), 4);
  // The right edge keeps all 10 columns, drawn flush right at output columns 5–14, so only 5
  // columns of the left edge remain.
  EXPECT_EQ(TagX(out.Pixel(5, 0)), 30);  // right part flush with the right edge
  EXPECT_EQ(TagX(out.Pixel(14, 0)), 39);
}

TEST(SkinPicture, ThreePartAppliesOpacityAndRefusesBadSplits) {
  Bitmap32 pic = Tagged(40, 2);
  // Opacity scales the stored alpha: 200 * 128 / 255 gives 100 in integer arithmetic.
  EXPECT_EQ(AlphaOf(MakeThreePart(pic, 10, 30, 128, 60).Pixel(30, 1)), 200 * 128 / 255);
  struct Case { int left, right, opacity; } bad[] = {{0, 30, 255}, {10, 0, 255}, {20, 10, 255}, {41, 45, 255}, {10, 30, 256}, {10, 30, -1}};
  for (const Case& c : bad) EXPECT_TRUE(MakeThreePart(pic, c.left, c.right, c.opacity, 60).Empty()) << c.left << "," << c.right;
  EXPECT_TRUE(MakeThreePart(Bitmap32(), 1, 2, 255, 60).Empty());
}

TEST(SkinPicture, NineSplitAndJoinPlaceEveryPart) {
  Bitmap32 pic = Tagged(10, 8);
  // The rectangle is left, top, right, bottom. Columns split 0–2, 3–5 and 6–9, and rows 0–1, 2–4
  // and 5–7. Part 4 is the 3 x 3 centre and part 8 the 4 x 3 bottom-right corner.
  auto parts = SplitNine(pic, {3, 2, 6, 5}, 255);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ((*parts)[0].Width(), 3);
  EXPECT_EQ((*parts)[4].Width(), 3);
  EXPECT_EQ((*parts)[8].Width(), 4);
  EXPECT_EQ((*parts)[8].Height(), 3);
  Bitmap32 out = JoinNine(20, 13, *parts);
  ASSERT_EQ(out.Width(), 20);
  ASSERT_EQ(out.Height(), 13);
  // Columns: left 0..2 from 0..2, middle 3..15 tiled from 3..5, right 16..19 from 6..9.
  auto srcX = [](int x) { return x < 3 ? x : x < 16 ? 3 + (x - 3) % 3 : 6 + (x - 16); };
  // Rows: top 0..1, middle 2..9 tiled from 2..4, bottom 10..12 from 5..7.
  auto srcY = [](int y) { return y < 2 ? y : y < 10 ? 2 + (y - 2) % 3 : 5 + (y - 10); };
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(out.Pixel(x, y), Tag(srcX(x), srcY(y))) << x << "," << y;
}

TEST(SkinPicture, NineLimits) {
  Bitmap32 pic = Tagged(10, 8);
  EXPECT_FALSE(SplitNine(pic, {3, 2, 3, 5}, 255));   // left not below right
  EXPECT_FALSE(SplitNine(pic, {3, 5, 6, 5}, 255));   // top not below bottom
  EXPECT_FALSE(SplitNine(pic, {3, 2, 10, 5}, 255));  // right outside
  EXPECT_FALSE(SplitNine(pic, {3, 2, 6, 8}, 255));   // bottom outside
  EXPECT_FALSE(SplitNine(pic, {-1, 2, 6, 5}, 255));
  auto parts = SplitNine(pic, {3, 2, 6, 5}, 255);
  ASSERT_TRUE(parts);
  // Edges 3 + 4 wide and 2 + 3 high: one pixel more is needed each way.
  EXPECT_TRUE(JoinNine(7, 13, *parts).Empty());
  EXPECT_TRUE(JoinNine(20, 5, *parts).Empty());
  EXPECT_FALSE(JoinNine(8, 6, *parts).Empty());
  auto faded = SplitNine(pic, {3, 2, 6, 5}, 100);
  // The centre part's alpha goes from 200 to 200 * 100 / 255 = 78.
  EXPECT_EQ(AlphaOf((*faded)[4].Pixel(0, 0)), 200 * 100 / 255);
}

TEST(SkinPicture, FadeLevelsScaleAlphaOnly) {
  // Level 0 clears alpha entirely and 255 leaves it as it was; red, green and blue stay 10, 20 and
  // 30 throughout.
  for (int level : {150, 175, 185, 255, 0}) {
    Bitmap32 pic(2, 1, ArgbOf(255, 10, 20, 30));
    pic.SetPixel(1, 0, ArgbOf(100, 10, 20, 30));
    FadePicture(pic, level);
    EXPECT_EQ(pic.Pixel(0, 0), ArgbOf(uint8_t(255 * level / 255), 10, 20, 30));
    EXPECT_EQ(pic.Pixel(1, 0), ArgbOf(uint8_t(100 * level / 255), 10, 20, 30));
  }
}

}  // namespace
}  // namespace omk
