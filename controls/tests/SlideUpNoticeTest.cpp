// The notice's way on screen, driven tick by tick on a real window: where it
// starts, each step of the slide, the minute, the fade, the mouse over it.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/Form.h"
#include "controls/QuelFrame.h"
#include "controls/SlideUpNotice.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;
using Phase = TSlideUpNotice::Phase;

constexpr RECT kWork{100, 50, 900, 650};

class NoticeForm : public TForm {
 public:
  NoticeForm() : TForm(L"FrmNoticeTest") {
    SetClientSize(300, 110);
    fxfrm1.SetCaption(L"Notice");
    notice.WorkArea = [] { return kWork; };
    notice.OnFaded = [this] { ++faded; };
    Loaded();
  }
  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TSlideUpNotice notice{*this, L"notice"};
  int faded = 0;
};

RECT WindowRect(const TForm& form) {
  RECT r{};
  GetWindowRect(form.Handle(), &r);
  return r;
}

// Whether upper comes before lower in the order of the top-level windows.
bool Above(HWND upper, HWND lower) {
  for (HWND h = GetWindow(lower, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV))
    if (h == upper) return true;
  return false;
}

bool Layered(const TForm& form) { return GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED; }

// Slides it into place; the number of ticks it took (0: it did not arrive).
int SlideIn(NoticeForm& form) {
  for (int ticks = 1; ticks <= 100; ++ticks) {
    form.notice.tmrslideTimer();
    if (form.notice.State() != Phase::Sliding) return ticks;
  }
  return 0;
}

TEST(SlideUpNotice, ComesUpFromBelowTheWorkAreaWithoutTakingTheActivation) {
  TForm working(L"FrmWorking");
  working.SetClientSize(200, 100);
  working.Show();
  ASSERT_TRUE(MakeForeground(working));

  NoticeForm form;
  form.notice.Start();
  const int height = WindowRect(form).bottom - WindowRect(form).top;
  const int width = WindowRect(form).right - WindowRect(form).left;
  EXPECT_EQ(form.notice.State(), Phase::Sliding);
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  // Above the window the user works in. (It asks to be topmost; Wine does
  // not always mark a window that owns a tooltip so, which is why the order
  // is what is checked.)
  EXPECT_TRUE(Above(form.Handle(), working.Handle()));
  EXPECT_EQ(WindowRect(form).left, kWork.right - 10 - width);
  EXPECT_EQ(WindowRect(form).top, kWork.bottom + height);
  EXPECT_EQ(form.notice.tmrslide.Interval(), 50u);

  // 20 pixels a tick, and the last one only as far as the resting place.
  int top = WindowRect(form).top;
  int ticks = 0;
  while (form.notice.State() == Phase::Sliding && ticks < 100) {
    form.notice.tmrslideTimer();
    ++ticks;
    const int expected = std::max<int>(top - 20, kWork.bottom - height);
    ASSERT_EQ(WindowRect(form).top, expected) << "tick " << ticks;
    top = expected;
  }
  EXPECT_EQ(ticks, (2 * height + 19) / 20);
  EXPECT_EQ(WindowRect(form).bottom, kWork.bottom);
  EXPECT_EQ(WindowRect(form).right, kWork.right - 10);
  EXPECT_EQ(form.notice.State(), Phase::Showing);
  EXPECT_TRUE(form.notice.tmrclose.Enabled());
  EXPECT_EQ(form.notice.tmrclose.Interval(), 60000u);
  PumpAwhile();
  EXPECT_EQ(GetForegroundWindow(), working.Handle());
  EXPECT_EQ(GetActiveWindow(), working.Handle());
}

TEST(SlideUpNotice, AfterTheMinuteItFadesOutInTwentyFiveStepsAndHides) {
  NoticeForm form;
  form.notice.Start();
  ASSERT_GT(SlideIn(form), 0);
  for (int tick = 1; tick <= 24; ++tick) {
    form.notice.tmrcloseTimer();
    ASSERT_EQ(form.notice.Opacity(), 255 - 10 * tick);
  }
  EXPECT_EQ(form.notice.State(), Phase::Fading);
  EXPECT_EQ(form.notice.tmrclose.Interval(), 33u);
  ASSERT_TRUE(Layered(form));
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 15);
  EXPECT_EQ(form.faded, 0);
  form.notice.tmrcloseTimer();
  EXPECT_EQ(form.notice.State(), Phase::Hidden);
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_FALSE(form.notice.tmrclose.Enabled());
  EXPECT_EQ(form.faded, 1);
  // Shown again, it starts below the work area at full opacity.
  form.notice.Start();
  EXPECT_EQ(form.notice.State(), Phase::Sliding);
  EXPECT_EQ(form.notice.Opacity(), 255);
  EXPECT_FALSE(Layered(form));
  EXPECT_GE(WindowRect(form).top, kWork.bottom);
}

TEST(SlideUpNotice, TheMouseOverItHoldsItAtFullOpacity) {
  struct Case {
    bool hold_after_hover;
    Phase after_leaving;
  } cases[] = {{false, Phase::Showing}, {true, Phase::Held}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold_after_hover ? "held after hover" : "the minute again");
    NoticeForm form;
    form.notice.HoldAfterHover = c.hold_after_hover;
    form.notice.Start();
    ASSERT_GT(SlideIn(form), 0);
    for (int tick = 0; tick < 5; ++tick) form.notice.tmrcloseTimer();
    ASSERT_EQ(form.notice.State(), Phase::Fading);

    form.notice.MouseMoved();
    EXPECT_EQ(form.notice.State(), Phase::Held);
    EXPECT_EQ(form.notice.Opacity(), 255);
    EXPECT_FALSE(Layered(form));
    EXPECT_FALSE(form.notice.tmrclose.Enabled());

    form.notice.MouseLeft();
    EXPECT_EQ(form.notice.State(), c.after_leaving);
    EXPECT_EQ(form.notice.tmrclose.Interval(), 60000u);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
  }
}

TEST(SlideUpNotice, TheMouseOverItOnItsWayUpKeepsTheMinuteFromStarting) {
  NoticeForm form;
  form.notice.Start();
  form.notice.tmrslideTimer();
  form.notice.MouseMoved();
  EXPECT_EQ(form.notice.State(), Phase::Sliding);
  ASSERT_GT(SlideIn(form), 0);
  EXPECT_EQ(form.notice.State(), Phase::Held);
  form.notice.MouseLeft();
  EXPECT_EQ(form.notice.State(), Phase::Showing);
}

TEST(SlideUpNotice, NewContentStartsTheMinuteAgainWhereItIs) {
  NoticeForm form;
  form.notice.Start();
  ASSERT_GT(SlideIn(form), 0);
  const RECT rest = WindowRect(form);
  for (int tick = 0; tick < 8; ++tick) form.notice.tmrcloseTimer();
  ASSERT_EQ(form.notice.State(), Phase::Fading);

  form.notice.Start();  // a second notice while it is shown
  EXPECT_EQ(form.notice.State(), Phase::Showing);
  EXPECT_EQ(form.notice.Opacity(), 255);
  EXPECT_FALSE(Layered(form));
  EXPECT_EQ(form.notice.tmrclose.Interval(), 60000u);
  EXPECT_EQ(WindowRect(form).top, rest.top);

  // On its way up it goes on sliding.
  NoticeForm rising;
  rising.notice.Start();
  rising.notice.tmrslideTimer();
  rising.notice.Refresh();
  EXPECT_EQ(rising.notice.State(), Phase::Sliding);
  EXPECT_FALSE(rising.notice.tmrclose.Enabled());
}

}  // namespace
}  // namespace omk
