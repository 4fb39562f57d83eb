/*
 * Runs a single-threaded loop on three kernel objects: a manual-reset event that is set while
 * calls wait, an auto-reset waitable timer for the one timed call, and a manual-reset quit event.
 * Post adds calls to the queue under the mutex from any thread. Run waits on all three objects and
 * either drains the queue or runs the timed call, until quit is set.
 */
#include "platform/win/WaitLoop.h"

#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

void RunGuarded(const std::function<void()>& call) {
  try {
    if (call) call();
  } catch (...) {
    LogCaughtException(L"call of the wait loop");
  }
}

}  // namespace

WaitLoop::WaitLoop()
    : queued_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      timer_(CreateWaitableTimerW(nullptr, FALSE, nullptr)),  // reset by the wait it ends
      quit_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

bool WaitLoop::Post(std::function<void()> call) {
  // Once quit is set, nothing more is queued, because Run would only clear the queue without
  // running it.
  if (!queued_ || !quit_ || WaitForSingleObject(quit_.Get(), 0) == WAIT_OBJECT_0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(call));
  // The event is set after the push while the lock is held, and TakeQueued resets it only when it
  // finds the queue empty under the same lock. This way a queued call never waits with the event
  // cleared.
  return SetEvent(queued_.Get()) != FALSE;
}

bool WaitLoop::RunAfter(DWORD ms, std::function<void()> call) {
  if (!timer_) return false;
  // Relative, in units of 100 ns.
  LARGE_INTEGER due{};
  // A negative due time means relative; for example, 250 ms becomes -2,500,000 units of 100 ns.
  due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;
  timed_ = std::move(call);
  return SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE) != FALSE;
}

bool WaitLoop::TakeQueued(std::function<void()>& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queue_.empty()) {
    ResetEvent(queued_.Get());
    return false;
  }
  call = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void WaitLoop::Run() {
  if (!queued_ || !timer_ || !quit_) return;
  // The quit event first: it wins over anything else that is ready.
  const HANDLE waits[] = {quit_.Get(), queued_.Get(), timer_.Get()};
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
    // Quit is checked before each queued call, so calls still waiting do not run once Quit has
    // been called.
    if (woke == WAIT_OBJECT_0 + 1) {
      std::function<void()> call;
      while (WaitForSingleObject(quit_.Get(), 0) == WAIT_TIMEOUT && TakeQueued(call)) RunGuarded(call);
    } else if (woke == WAIT_OBJECT_0 + 2) {
      // The call may arm the timer again.
      std::function<void()> call = std::move(timed_);
      // The state of a moved-from std::function is unspecified, so it is cleared explicitly before
      // the call can arm the timer again.
      timed_ = nullptr;
      RunGuarded(call);
    } else {
      break;  // quit, or a wait that failed
    }
  }
  // Calls still queued when the loop ends are dropped without being run.
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

void WaitLoop::Quit() {
  if (quit_) SetEvent(quit_.Get());
}

}  // namespace omk
