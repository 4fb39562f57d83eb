// The browser control hosted for real in one of our windows: created and
// placed in it, its navigations seen (and cancelled) before they happen,
// failed navigations reported without harm.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/BrowserHost.h"
#include "assist/tests/Pump.h"
#include "controls/Form.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

class HostWindow : public TForm {
 public:
  HostWindow() : TForm(L"BrowserHostTest") {
    SetClientSize(400, 300);
    Loaded();
  }
};

class BrowserHostTest : public ::testing::Test {
 protected:
  ComInit com_;
  HostWindow window_;
  TBrowserHost host_;
  std::vector<std::wstring> before_, errors_;
  bool cancelAll_ = true;

  void SetUp() override {
    window_.Show();
    ASSERT_TRUE(host_.Create(window_.Handle(), RECT{0, 0, 400, 300}));
    host_.OnBeforeNavigate = [this](const std::wstring& url, bool& cancel) {
      before_.push_back(url);
      cancel = cancelAll_;
    };
    host_.OnNavigateError = [this](const std::wstring& url, long) { errors_.push_back(url); };
  }
};

}  // namespace

TEST_F(BrowserHostTest, ControlLivesInTheWindowAndFollowsItsBounds) {
  const HWND control = host_.ControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(IsChild(window_.Handle(), control));
  host_.SetBounds(RECT{10, 30, 210, 130});
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, window_.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
}

TEST_F(BrowserHostTest, CancelledNavigationIsSeenFirstAndGoesNowhere) {
  test::LocalHttpServer server;
  ASSERT_TRUE(server.Listening());
  server.SetOkReply("<html></html>");
  const std::wstring url = server.Url("/ask/signin");
  ASSERT_TRUE(host_.Navigate(url));
  ASSERT_TRUE(test::PumpUntil([&] { return !before_.empty(); }));
  EXPECT_EQ(before_[0], url);
  // Cancelled: nothing reached the server.
  Sleep(300);
  ProcessMessages();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BrowserHostTest, FailedNavigationIsReportedWithoutHarm) {
  cancelAll_ = false;
  const std::wstring dead = L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/ask/?WRC";
  ASSERT_TRUE(host_.Navigate(dead));
  ASSERT_TRUE(test::PumpUntil([&] { return !errors_.empty(); }));
  EXPECT_EQ(errors_[0], dead);
  EXPECT_EQ(before_.front(), dead);
  // The host stays usable, and goes away cleanly while the control lives on.
  EXPECT_TRUE(host_.Navigate(L"http://127.0.0.1:" + std::to_wstring(test::UnusedPort()) + L"/other"));
  host_.Destroy();
  EXPECT_FALSE(host_.Created());
  ProcessMessages();
}

}  // namespace omk
