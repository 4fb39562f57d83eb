// The news window's rules, driven through a stand-in for its page's document
// (the test system's browser loads none), and the real browser's hosting.
#include <winsock2.h>  // before windows.h: the tests ask for a port where nothing listens
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "online/NewsBrowser.h"
#include "online/tests/RecordingNewsPage.h"
#include "online/uNews.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// Each test gets a fresh form around a RecordingNewsPage, with the work area pinned to 1024x738 so
// the expected positions can be computed.
class NewsWindow : public testing::Test {
 protected:
  void SetUp() override {
    auto page = std::make_unique<test::RecordingNewsPage>();
    // The raw pointer must be taken before the move, because the unique_ptr is empty afterwards;
    // the form owns the page from then on.
    page_ = page.get();
    news_ = std::make_unique<TFrmNews>(nullptr, std::move(page));
    ASSERT_TRUE(news_->Handle());
    news_->WorkArea = [] { return RECT{0, 0, 1024, 738}; };
  }
  RECT WindowRect() const {
    RECT r{};
    GetWindowRect(news_->Handle(), &r);
    return r;
  }
  // The fade relies on the layered style. The tests expect it set only while opacity is below 255.
  bool Layered() const { return (GetWindowLongPtrW(news_->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }
  void Open(int width, int height) {
    TFont face;
    face.Name = L"Arial";
    face.Size = 9;
    news_->ShowNews(L"http://n.example.test/7.html", width, height, face, L"Nieuwsbrief", L"Sluiten");
  }
  // Slides the window up into view.
  void SlideIn() {
    // The 100-tick cap keeps a slide timer that never stops from hanging the test.
    for (int i = 0; i < 100 && news_->tmrslide.Enabled(); ++i) news_->tmrslide.Tick();
  }
  test::RecordingNewsPage* page_ = nullptr;
  std::unique_ptr<TFrmNews> news_;
};

// The window should be 302x226 for a 300x200 page. Its right edge sits at 1024 - 10, and its top
// at 738 + 226, a full height below the work area, so it loads out of sight.
TEST_F(NewsWindow, OpensThePageOutOfSightAndShowsOnlyWhenItsDocumentHasABody) {
  Open(300, 200);
  ASSERT_EQ(page_->navigated.size(), 1u);
  EXPECT_EQ(page_->navigated[0], L"http://n.example.test/7.html");
  EXPECT_FALSE(IsWindowVisible(news_->Handle()));
  RECT r = WindowRect();
  EXPECT_EQ(r.right - r.left, 302);
  EXPECT_EQ(r.bottom - r.top, 226);
  EXPECT_EQ(r.right, 1024 - 10);
  EXPECT_EQ(r.top, 738 + 226);
  EXPECT_EQ(news_->fxfrm1.Caption(), L"Nieuwsbrief");
  EXPECT_EQ(news_->fxfrm1.CaptionFont.Name, L"Arial");
  EXPECT_EQ(news_->fxfrm1.btnclose.Hint(), L"Sluiten");

  // With no body, it must neither show nor start sliding.
  page_->hasBody = false;
  news_->DocumentComplete();
  EXPECT_FALSE(IsWindowVisible(news_->Handle()));
  EXPECT_FALSE(news_->tmrslide.Enabled());

  Open(0, 200);  // reused; without both sides the window's own size
  r = WindowRect();
  EXPECT_EQ(r.right - r.left, 492);
  EXPECT_EQ(r.bottom - r.top, 266);
  page_->hasBody = true;
  news_->DocumentComplete();
  EXPECT_TRUE(IsWindowVisible(news_->Handle()));
  // The window is shown without activation, so it does not take the foreground from the user.
  EXPECT_NE(GetForegroundWindow(), news_->Handle()) << "it does not take the activation";
  ASSERT_FALSE(page_->placed.empty());
  const RECT placed = page_->placed.back();
  // The page is placed in client pixels, inset by 1 px on the left, right and bottom and by 26 px
  // at the top, under the caption: {1, 26, 491, 265} for a 492x266 window.
  EXPECT_EQ(placed.left, 1);
  EXPECT_EQ(placed.top, 26);
  EXPECT_EQ(placed.right, 492 - 1);
  EXPECT_EQ(placed.bottom, 266 - 1);
  EXPECT_TRUE(news_->tmrslide.Enabled());
}

TEST_F(NewsWindow, SlidesUpStaysAMinuteAndFadesOutIn25Steps) {
  Open(0, 0);
  news_->DocumentComplete();
  int previous = WindowRect().top;
  while (news_->tmrslide.Enabled()) {
    news_->tmrslide.Tick();
    const int top = WindowRect().top;
    // Each slide tick moves up exactly 20 px, except the last, which clamps to 738 - 266 = 472.
    EXPECT_TRUE(top == previous - 20 || top == 738 - 266) << top;
    previous = top;
  }
  EXPECT_EQ(WindowRect().top, 738 - 266);
  EXPECT_EQ(WindowRect().right, 1014);
  ASSERT_TRUE(news_->tmrclose.Enabled());
  EXPECT_EQ(news_->tmrclose.Interval(), 60000u);
  EXPECT_FALSE(Layered());

  std::vector<int> opacities;
  // Each fade tick is recorded. While the close timer still runs, the interval is 33 ms and the
  // layered alpha must equal Opacity(). The 100-entry cap bounds the loop.
  while (news_->tmrclose.Enabled() && opacities.size() < 100) {
    news_->tmrclose.Tick();
    opacities.push_back(news_->Opacity());
    if (news_->tmrclose.Enabled()) {
      EXPECT_EQ(news_->tmrclose.Interval(), 33u);
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(Layered());
      ASSERT_TRUE(GetLayeredWindowAttributes(news_->Handle(), nullptr, &alpha, &flags));
      EXPECT_EQ(alpha, news_->Opacity());
    }
  }
  // 25 ticks take opacity from 245 down to 5, and after the last the window is hidden.
  ASSERT_EQ(opacities.size(), 25u);
  EXPECT_EQ(opacities.front(), 245);
  EXPECT_EQ(opacities.back(), 5);
  EXPECT_FALSE(IsWindowVisible(news_->Handle()));
}

TEST_F(NewsWindow, TheMouseOverTheFrameKeepsItOpenAtFullOpacity) {
  // With -1, the mouse arrives after one slide tick, so the close timer never starts and is off
  // after SlideIn. With 0 it arrives during the shown minute, and with 7 after seven fade ticks.
  for (int fadeTicks : {-1, 0, 7}) {  // while it slides in, during the minute, and during the fade
    Open(0, 0);
    news_->DocumentComplete();
    if (fadeTicks < 0) {
      news_->tmrslide.Tick();
      SendMessageW(news_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 10));
    }
    SlideIn();
    for (int i = 0; i < fadeTicks; ++i) news_->tmrclose.Tick();
    EXPECT_EQ(news_->tmrclose.Enabled(), fadeTicks >= 0);
    // Over the caption bar, which is the frame's.
    SendMessageW(news_->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 10));
    EXPECT_FALSE(news_->tmrclose.Enabled()) << fadeTicks;
    EXPECT_EQ(news_->Opacity(), 255) << fadeTicks;
    EXPECT_FALSE(Layered()) << fadeTicks;
    EXPECT_TRUE(IsWindowVisible(news_->Handle()));
    // Only the user closes it now.
    news_->fxfrm1.btnclose.OnClick();
    EXPECT_FALSE(IsWindowVisible(news_->Handle()));
  }
}

// A navigation error before DocumentComplete hides the window and keeps the slide timer off.
TEST_F(NewsWindow, AFailedNavigationClosesItBeforeItShows) {
  Open(0, 0);
  ASSERT_TRUE(page_->OnNavigateError);
  page_->OnNavigateError();
  EXPECT_FALSE(IsWindowVisible(news_->Handle()));
  EXPECT_FALSE(news_->tmrslide.Enabled());
}

// The system's browser in the window: hosted as its child, navigating, and
// its failed navigation (nothing listens at the address) reaching the window,
// which stays closed.
TEST(NewsBrowserHost, HostsTheBrowserControlAndHearsAFailedNavigation) {
  // The form here uses its own view, which the test casts to NewsBrowser and expects as a child of
  // the form.
  TFrmNews news(nullptr);
  ASSERT_TRUE(news.Handle());
  auto& browser = static_cast<NewsBrowser&>(news.View());
  ASSERT_NE(browser.Window(), nullptr);
  EXPECT_EQ(GetParent(browser.Window()), news.Handle());
  bool failed = false;
  browser.OnNavigateError = [&failed] { failed = true; };
  // The port comes from test::UnusedPort, so nothing listens there and the navigation must fail.
  const std::wstring dead = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/news/msg.html";
  EXPECT_TRUE(browser.Navigate(dead));
  // This pumps messages for up to 3000 rounds, each waiting at most 10 ms for input, until the
  // error callback fires.
  for (int i = 0; i < 3000 && !failed; ++i) {
    ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  EXPECT_TRUE(failed);
  EXPECT_FALSE(IsWindowVisible(news.Handle()));
}

}  // namespace
}  // namespace omk
