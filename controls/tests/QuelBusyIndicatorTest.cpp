#include <gtest/gtest.h>

#include <thread>

#include "controls/QuelBusyIndicator.h"

namespace omk {
namespace {

TEST(QuelBusyIndicator, ClosesOnlyOnTheWorkersMessage) {
  TQuelBusyIndicator whint1(nullptr, L"whint1");
  HWND target = whint1.Prepare(L"Creating a system restore point...");
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_LAYERED);
  // Alt+F4, a plain close and one with the wrong code are refused; all wait
  // in the queue until the window shows.
  PostMessageW(target, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageW(target, WM_CLOSE, 3, 0);
  PostMessageW(target, WM_CLOSE, 4, 1234);
  PostMessageW(target, WM_CLOSE, 7, TQuelBusyIndicator::kCloseCode);
  EXPECT_EQ(whint1.ShowModal(), 7);
  EXPECT_FALSE(IsWindowVisible(target));
}

TEST(QuelBusyIndicator, AWorkerThreadEndsItAndTheAnimationAdvances) {
  TQuelBusyIndicator whint1(nullptr, L"whint1");
  HWND target = whint1.Prepare(L"Working");
  int before = whint1.Frame();
  whint1.Tick();
  EXPECT_EQ(whint1.Frame(), (before + 1) % 12);
  std::thread worker([target] { PostMessageW(target, WM_CLOSE, 0, TQuelBusyIndicator::kCloseCode); });
  EXPECT_EQ(whint1.ShowModal(), 0);
  worker.join();
  // Prepared again, it can be shown again.
  ASSERT_EQ(whint1.Prepare(L"Again"), target);
  PostMessageW(target, WM_CLOSE, 1, TQuelBusyIndicator::kCloseCode);
  EXPECT_EQ(whint1.ShowModal(), 1);
}

}  // namespace
}  // namespace omk
