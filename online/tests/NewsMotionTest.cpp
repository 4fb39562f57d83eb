/*
 * Tests the plain arithmetic of the news window's motion: its size from the page's sides, where it
 * starts, how it slides up a work area, and how it fades.
 */
#include <gtest/gtest.h>

#include "online/NewsMotion.h"

namespace omk {
namespace {

// A 300x200 page gets a 302x226 window, 2 px wider and 26 px taller for the frame; if either side
// is 0, the default 492x266 is used. The page then starts 1 px in and 26 px down, and is 226 - 26
// - 1 = 199 px high.
TEST(NewsMotion, WindowSizeIsThePagePlusFrameOnlyWhenBothSidesAreGiven) {
  struct {
    int w, h, width, height;
  } cases[] = {{300, 200, 302, 226}, {0, 200, 492, 266}, {300, 0, 492, 266}, {0, 0, 492, 266}};
  for (const auto& c : cases) {
    NewsSize size = NewsWindowSize(c.w, c.h);
    EXPECT_EQ(size.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.height) << c.w << "x" << c.h;
  }
  NewsRect page = NewsPageBounds({302, 226});
  EXPECT_EQ(page.left, 1);
  EXPECT_EQ(page.top, 26);
  EXPECT_EQ(page.right - page.left, 300);
  EXPECT_EQ(page.bottom - page.top, 199);
}

// It starts 10 px inside the work area's right edge and one window height below its bottom. It
// rises 20 px a step, and the last step lands on 1000 - 266. So 532 px takes ceil(532/20) = 27
// steps, and only the last returns true.
TEST(NewsMotion, SlidesUpFromBelowTheWorkAreaAndRestsOnItsBottom) {
  // A second monitor's work area, not starting at 0.
  const NewsRect area{1920, 100, 3200, 1000};
  const NewsSize size{492, 266};
  int left = 0, top = 0;
  NewsStartPosition(area, size, &left, &top);
  EXPECT_EQ(left, 3200 - 10 - 492);
  EXPECT_EQ(top, 1000 + 266);
  int ticks = 0;
  int previous = top;
  while (!NewsSlideStep(area, size, &top)) {
    EXPECT_EQ(top, previous - 20);
    previous = top;
    ASSERT_LT(++ticks, 100);
  }
  EXPECT_EQ(top, 1000 - 266);
  EXPECT_EQ(ticks + 1, (266 * 2 + 19) / 20);
}

// Opacity holds at 255 with a 60000 ms interval. Each tick then lowers it by 10 at a 33 ms
// interval, and the 25th tick returns false at 255 - 250 = 5.
TEST(NewsMotion, FadesFrom255To5InTwentyFiveTicksAfterTheShownMinute) {
  NewsFade fade;
  EXPECT_EQ(fade.Opacity(), 255);
  EXPECT_EQ(fade.IntervalMs(), 60000u);
  int ticks = 0;
  int expected = 255;
  for (;;) {
    ++ticks;
    bool goOn = fade.Tick();
    expected -= 10;
    EXPECT_EQ(fade.Opacity(), expected);
    EXPECT_EQ(fade.IntervalMs(), 33u);
    if (!goOn) break;
    ASSERT_LT(ticks, 100);
  }
  EXPECT_EQ(ticks, 25);
  EXPECT_EQ(fade.Opacity(), 5);
  fade.Reset();
  EXPECT_EQ(fade.Opacity(), 255);
  EXPECT_FALSE(fade.Fading());
  EXPECT_EQ(fade.IntervalMs(), 60000u);
}

}  // namespace
}  // namespace omk
