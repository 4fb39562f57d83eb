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

bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) != WAIT_TIMEOUT; }

}  // namespace

WaitLoop::WaitLoop()
    : queued_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      timer_(CreateWaitableTimerW(nullptr, FALSE, nullptr)),  // reset by the wait it ends
      quit_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

bool WaitLoop::Post(std::function<void()> call) {
  if (!queued_ || !quit_) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (Signalled(quit_.Get())) return false;
  queue_.push_back(std::move(call));
  return SetEvent(queued_.Get()) != FALSE;
}

bool WaitLoop::RunAfter(DWORD ms, std::function<void()> call) {
  if (!timer_) return false;
  // Relative, in units of 100 ns.
  LARGE_INTEGER due{};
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

bool WaitLoop::Run(HANDLE end) {
  if (!queued_ || !timer_ || !quit_) return false;
  // The ends first: they win over anything else that is ready.
  HANDLE waits[4] = {quit_.Get()};
  DWORD count = 1;
  if (end) waits[count++] = end;
  const DWORD queued = count, timed = count + 1;
  waits[count++] = queued_.Get();
  waits[count++] = timer_.Get();
  for (;;) {
    const DWORD woke = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0 + queued) {
      std::function<void()> call;
      while (!Signalled(quit_.Get()) && !(end && Signalled(end)) && TakeQueued(call)) RunGuarded(call);
    } else if (woke == WAIT_OBJECT_0 + timed) {
      // The call may arm the timer again.
      std::function<void()> call = std::move(timed_);
      timed_ = nullptr;
      RunGuarded(call);
    } else {
      break;  // quit, the end, or a wait that failed
    }
  }
  Quit();
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
  return true;
}

void WaitLoop::Quit() {
  if (quit_) SetEvent(quit_.Get());
}

}  // namespace omk
