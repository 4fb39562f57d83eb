// The picture helpers of the pages: companion files, cutting strips into
// picture lists, and slicing a screenshot strip into its frames.
#include <gtest/gtest.h>

#include "controls/PictureList.h"
#include "shell/main/CompanionPicture.h"

namespace omk {
namespace {

// A strip of n frames of w x h, frame i filled with grey level 10 * (i + 1).
Bitmap32 Strip(int n, int w, int h) {
  Bitmap32 b(n * w, h);
  for (int i = 0; i < n; ++i) {
    uint8_t g = static_cast<uint8_t>(10 * (i + 1));
    b.FillRect({i * w, 0, (i + 1) * w, h}, ArgbOf(255, g, g, g));
  }
  return b;
}

TEST(CompanionPicture, PrefixGoesBeforeTheFileName) {
  EXPECT_EQ(CompanionPath(L"C:\\P\\issues\\slow_PC.png", L"m_"), L"C:\\P\\issues\\m_slow_PC.png");
  EXPECT_EQ(CompanionPath(L"a.png", L"s_"), L"s_a.png");
  EXPECT_EQ(CompanionPath(L"", L"s_"), L"");
}

TEST(CompanionPicture, AddPictureCutsWholeMultiplesOnly) {
  struct Case {
    int width, height, lastIndex;
  };
  const Case cases[] = {
      {75, 50, 0},    // one image
      {225, 50, 2},   // three side by side
      {75, 150, 2},   // three one above the other
      {100, 50, -1},  // not a whole multiple
      {150, 100, -1}, // neither way
      {0, 0, -1},     // empty
  };
  for (const Case& c : cases) {
    TPictureList list(nullptr, L"il1", 75, 50);
    Bitmap32 picture(c.width, c.height, ArgbOf(255, 1, 2, 3));
    EXPECT_EQ(AddPicture(list, picture), c.lastIndex) << c.width << "x" << c.height;
    EXPECT_EQ(list.Count(), c.lastIndex + 1);
  }
  TPictureList list(nullptr, L"il1", 75, 50);
  AddPicture(list, Strip(3, 75, 50));
  EXPECT_EQ(list.Picture(2).Pixel(0, 0), ArgbOf(255, 30, 30, 30)) << "cut from left to right";
}

TEST(CompanionPicture, SliceFrameTakesTheRightColumns) {
  Bitmap32 strip = Strip(3, 40, 20);
  Bitmap32 third = SliceFrame(strip, 3, 2);
  ASSERT_EQ(third.Width(), 40);
  ASSERT_EQ(third.Height(), 20);
  EXPECT_EQ(third.Pixel(0, 0), ArgbOf(255, 30, 30, 30));
  EXPECT_EQ(third.Pixel(39, 19), ArgbOf(255, 30, 30, 30));
  EXPECT_TRUE(SliceFrame(strip, 3, 3).Empty());
  EXPECT_TRUE(SliceFrame(strip, 3, -1).Empty());
  EXPECT_TRUE(SliceFrame(Strip(1, 41, 20), 3, 0).Empty()) << "width not a multiple of the count";
  EXPECT_TRUE(SliceFrame(Bitmap32(), 1, 0).Empty());
  EXPECT_TRUE(SliceFrame(strip, 0, 0).Empty());
}

}  // namespace
}  // namespace omk
