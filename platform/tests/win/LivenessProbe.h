#pragma once
// Watches that a window keeps answering messages: a thread of its own sends
// it WM_NULL again and again, each send bounded by 100 ms. A bound on the
// window's liveness, not a timing of any code. The window counts as having
// stopped only when three sends in a row go unanswered: on a machine loaded
// far beyond its cores a thread may now and then not be scheduled for
// 100 ms, while a window whose thread waits on a request misses every send
// until the request ends.
#include <windows.h>

#include <atomic>
#include <thread>

namespace omk::test {

class LivenessProbe {
 public:
  explicit LivenessProbe(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~LivenessProbe() { Stop(); }
  LivenessProbe(const LivenessProbe&) = delete;
  LivenessProbe& operator=(const LivenessProbe&) = delete;

  // Ends the probing (before the window goes).
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Answered() const { return answered_; }
  // Times the window left three sends in a row unanswered.
  int Stopped() const { return stopped_; }

 private:
  static constexpr int kUnansweredInARow = 3;

  void Run() {
    int inARow = 0;
    while (!stop_) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result)) {
        ++answered_;
        inARow = 0;
      } else if (++inARow == kUnansweredInARow) {
        ++stopped_;
      }
      Sleep(20);
    }
  }

  HWND window_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::atomic<int> stopped_{0};
  std::thread thread_;
};

}  // namespace omk::test
