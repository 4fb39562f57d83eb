// The notifier asking a main window that comes up later to open My
// questions: nothing before it shows, one request once it does.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/Form.h"
#include "controls/tests/TestForm.h"
#include "shell/tipflare/MyQuestionsRequest.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

// Stands in for the main window: its class, and the requests it got.
class MainWindowStandIn : public TForm {
 public:
  MainWindowStandIn() : TForm(L"FrmOMKMain", nullptr, nullptr, false, kMainWindowClass) {
    SetClientSize(200, 100);
    Loaded();
  }
  int requests = 0;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kOpenMyQuestionsMessage) ++requests;
    return TForm::HandleMessage(msg, wParam, lParam);
  }
};

TEST(MyQuestionsRequest, WaitsForTheMainWindowToShowAndAsksItOnce) {
  EXPECT_FALSE(MainWindowRuns());
  EXPECT_FALSE(AskShownMainWindowForMyQuestions(300)) << "no main window at all";

  MainWindowStandIn main;
  EXPECT_TRUE(MainWindowRuns());
  std::atomic<int> answer{-1};
  std::thread notifier([&] { answer = AskShownMainWindowForMyQuestions(20000) ? 1 : 0; });
  // Hidden, it is not asked.
  test::PumpAwhile(400);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(main.requests, 0);
  main.Show();
  notifier.join();
  EXPECT_EQ(answer, 1);
  test::PumpAwhile(100);
  EXPECT_EQ(main.requests, 1);
}

}  // namespace
}  // namespace omk
