/*
 * Computes the news window's geometry and its slide and fade steps from their arguments alone.
 * Only NewsFade keeps state between ticks.
 */
#include "online/NewsMotion.h"

namespace omk {

NewsSize NewsWindowSize(int page_width, int page_height) {
  if (page_width == 0 || page_height == 0) return kNewsDefaultSize;
  return {page_width + 2, page_height + kNewsCaptionHeight};
}

NewsRect NewsPageBounds(NewsSize window) {
  return {1, kNewsCaptionHeight, window.width - 1, window.height - 1};
}

void NewsStartPosition(const NewsRect& work_area, NewsSize window, int* left, int* top) {
  *left = work_area.right - 10 - window.width;
  *top = work_area.bottom + window.height;
}

bool NewsSlideStep(const NewsRect& work_area, NewsSize window, int* top) {
  const int resting = work_area.bottom - window.height;
  *top -= kNewsSlideStep;
  // For example, with a work-area bottom of 1040 and a window height of 326, the resting top is
  // 714. A start at 1366 reaches 706 on the 33rd tick, which is held at 714.
  if (*top > resting) return false;
  *top = resting;
  return true;
}

bool NewsFade::Tick() {
  fading_ = true;
  opacity_ -= kNewsFadeStep;
  // The first tick sets fading, so every later interval is 33 ms. Starting from 255, the 25th tick
  // reaches 5 and returns false.
  if (opacity_ > kNewsLastOpacity) return true;
  opacity_ = kNewsLastOpacity;
  return false;
}

}  // namespace omk
