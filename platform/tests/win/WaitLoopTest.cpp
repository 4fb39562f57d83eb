#include "platform/win/WaitLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace omk {
namespace {

// Calls handed over from another thread run on the loop's thread in their
// order; a call that throws does not end the loop; the timed call runs once,
// in place of the one armed before it; a Quit from another thread ends Run,
// and nothing is queued after it.
TEST(WaitLoop, RunsHandedCallsInOrderThenTheTimedCallUntilQuit) {
  WaitLoop loop;
  const DWORD loopThread = GetCurrentThreadId();
  std::vector<int> order;
  std::atomic<bool> allOnLoop{true};
  UniqueHandle timedRan(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  auto note = [&](int step) {
    order.push_back(step);
    if (GetCurrentThreadId() != loopThread) allOnLoop = false;
  };
  std::thread other([&] {
    for (int step = 1; step <= 3; ++step) EXPECT_TRUE(loop.Post([&, step] { note(step); }));
    EXPECT_TRUE(loop.Post([] { throw std::runtime_error("a failing call"); }));
    EXPECT_TRUE(loop.Post([&] {
      note(4);
      EXPECT_TRUE(loop.RunAfter(600000, [&] { note(-1); }));
      EXPECT_TRUE(loop.RunAfter(10, [&] {
        note(5);
        SetEvent(timedRan.Get());
      }));
    }));
    WaitForSingleObject(timedRan.Get(), INFINITE);
    loop.Quit();
  });
  loop.Run();
  other.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(allOnLoop);
  EXPECT_FALSE(loop.Post([&] { note(6); })) << "the loop has ended";
}

}  // namespace
}  // namespace omk
