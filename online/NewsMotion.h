#pragma once
// How the news window comes and goes: its size, its place out of sight below
// the work area, the slide up into view and the fade at the end. Plain
// numbers (96-DPI units or pixels alike), so that the window only applies them.
namespace omk {

struct NewsRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct NewsSize {
  int width = 0, height = 0;
};

constexpr int kNewsCaptionHeight = 26;
constexpr NewsSize kNewsDefaultSize{492, 266};
constexpr int kNewsSlideStep = 20;         // pixels per slide tick
constexpr unsigned kNewsSlideIntervalMs = 50;
constexpr unsigned kNewsShowMs = 60000;     // in full view before the fade
constexpr unsigned kNewsFadeIntervalMs = 33;
constexpr int kNewsFadeStep = 10;
constexpr int kNewsLastOpacity = 5;

// The window's size for a page of width x height: the page plus the frame
// (one pixel left and right, the caption bar above) when both are non-zero,
// else the window's own size.
NewsSize NewsWindowSize(int page_width, int page_height);

// The browser's place inside a window of that size: below the caption bar,
// inside the border.
NewsRect NewsPageBounds(NewsSize window);

// The window's top-left corner before the slide: right edge 10 left of the
// work area's, top as far below the work area's bottom as the window is high.
void NewsStartPosition(const NewsRect& work_area, NewsSize window, int* left, int* top);

// One slide tick: the new top, 20 higher, held at the resting top (the
// window's bottom on the work area's). True when it has arrived there.
bool NewsSlideStep(const NewsRect& work_area, NewsSize window, int* top);

// The fade of the close timer: full opacity until the shown minute ends,
// then 10 less at every tick until 5, when the window closes.
class NewsFade {
 public:
  // Full opacity, not fading (the mouse over the window does this too).
  void Reset() { opacity_ = 255, fading_ = false; }
  // One tick of the close timer. Returns false once the window is to close.
  bool Tick();
  bool Fading() const { return fading_; }
  int Opacity() const { return opacity_; }
  // The close timer's interval for the next tick.
  unsigned IntervalMs() const { return fading_ ? kNewsFadeIntervalMs : kNewsShowMs; }

 private:
  int opacity_ = 255;
  bool fading_ = false;
};

}  // namespace omk
