#include "platform/win/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/win/Handles.h"

namespace omk {
namespace {

// Pumps this thread's messages until done() holds. The limit only keeps a
// broken build from hanging the run; no test depends on timing.
template <typename F>
bool PumpUntil(F&& done) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > 60000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

struct Observations {
  DWORD executeThread = 0;
  DWORD syncThread = 0;
  DWORD terminateThread = 0;
  DWORD destructorThread = 0;
  bool workerWaitedForSync = false;
  bool destroyedBeforeTerminate = false;
  std::atomic<bool> destroyed{false};
};

class ProbeThread : public WorkerThread {
 public:
  ProbeThread(Observations& seen, bool throwInExecute) : seen_(seen), throw_(throwInExecute) {}
  ~ProbeThread() override {
    seen_.destructorThread = GetCurrentThreadId();
    seen_.destroyed = true;
  }

 protected:
  void Execute() override {
    seen_.executeThread = GetCurrentThreadId();
    bool syncReturned = false;
    Synchronize([&] {
      seen_.syncThread = GetCurrentThreadId();
      // The worker is still inside Synchronize while this runs.
      seen_.workerWaitedForSync = !syncReturned;
    });
    syncReturned = true;
    if (throw_) throw std::runtime_error("failed work");
  }

 private:
  Observations& seen_;
  bool throw_;
};

class WorkerThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(UiThread::Attach()); }
  void TearDown() override { UiThread::Detach(); }
};

TEST_F(WorkerThreadTest, EndEventAndDeletionRunOnUiThread) {
  for (bool throwing : {false, true}) {
    Observations seen;
    auto* thread = new ProbeThread(seen, throwing);
    bool terminated = false;
    thread->OnTerminate = [&] {
      seen.terminateThread = GetCurrentThreadId();
      seen.destroyedBeforeTerminate = seen.destroyed;
      terminated = true;
    };
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(PumpUntil([&] { return seen.destroyed.load(); })) << "throwing=" << throwing;

    const DWORD ui = GetCurrentThreadId();
    EXPECT_TRUE(terminated);
    EXPECT_NE(seen.executeThread, 0u);
    EXPECT_NE(seen.executeThread, ui);
    EXPECT_EQ(seen.syncThread, ui);
    EXPECT_TRUE(seen.workerWaitedForSync);
    EXPECT_EQ(seen.terminateThread, ui);
    EXPECT_FALSE(seen.destroyedBeforeTerminate);
    EXPECT_EQ(seen.destructorThread, ui);
  }
}

TEST_F(WorkerThreadTest, StaysSuspendedUntilStart) {
  class Flag : public WorkerThread {
   public:
    explicit Flag(std::atomic<bool>& ran) : ran_(ran) {}
    void Execute() override { ran_ = true; }
    std::atomic<bool>& ran_;
  };
  std::atomic<bool> ran{false};
  auto* thread = new Flag(ran);
  // Not started: no system thread exists that could run the work, and the
  // caller still owns the object.
  EXPECT_EQ(thread->ThreadId(), 0u);
  delete thread;
  EXPECT_FALSE(ran);

  thread = new Flag(ran);
  bool ended = false;
  thread->OnTerminate = [&] { ended = true; };
  thread->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
  ASSERT_TRUE(thread->Start());
  ASSERT_TRUE(PumpUntil([&] { return ended; }));
  EXPECT_TRUE(ran);
}

TEST_F(WorkerThreadTest, PostedCallsRunInOrderOnUiThread) {
  std::vector<int> order;
  DWORD ranOn = 0;
  struct Poster : WorkerThread {
    std::vector<int>* order;
    DWORD* ranOn;
    void Execute() override {
      // The object may be gone when the posted calls run (the end event is
      // sent, so it overtakes them): capture only what outlives it.
      for (int i = 0; i < 3; ++i) {
        UiThread::Post([order = order, ranOn = ranOn, i] {
          order->push_back(i);
          *ranOn = GetCurrentThreadId();
        });
      }
    }
  };
  auto* poster = new Poster;
  poster->order = &order;
  poster->ranOn = &ranOn;
  ASSERT_TRUE(poster->Start());
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(WorkerThreadTest, RunSyncOnUiThreadRunsDirectlyAndReportsThrow) {
  int calls = 0;
  EXPECT_TRUE(UiThread::IsCurrent());
  EXPECT_TRUE(UiThread::RunSync([&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(UiThread::RunSync([] { throw 1; }));
}

TEST(UiThreadDetached, WithoutUiThreadCallsFailAndThreadsEndOnTheirOwn) {
  EXPECT_FALSE(UiThread::IsCurrent());
  EXPECT_FALSE(UiThread::RunSync([] {}));
  EXPECT_FALSE(UiThread::Post([] {}));

  // A worker in a program without a user-interface thread (the service).
  Observations seen;
  HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto* thread = new ProbeThread(seen, false);
  thread->OnTerminate = [&] {
    seen.terminateThread = GetCurrentThreadId();
    SetEvent(ended);
  };
  ASSERT_TRUE(thread->Start());
  ASSERT_EQ(WaitForSingleObject(ended, 60000), WAIT_OBJECT_0);
  // The object is deleted on the worker thread, before that thread ends.
  UniqueHandle worker(OpenThread(SYNCHRONIZE, FALSE, seen.terminateThread));
  if (worker) ASSERT_EQ(WaitForSingleObject(worker.Get(), 60000), WAIT_OBJECT_0);
  EXPECT_TRUE(seen.destroyed);
  CloseHandle(ended);
  EXPECT_EQ(seen.syncThread, seen.executeThread);
  EXPECT_EQ(seen.terminateThread, seen.executeThread);
  EXPECT_EQ(seen.destructorThread, seen.executeThread);
}

}  // namespace
}  // namespace omk
