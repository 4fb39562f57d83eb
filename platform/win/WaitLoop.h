#pragma once
// The main thread of a program without windows (the reply-check service): it
// runs the calls other threads hand it and one timed call, waiting on kernel
// objects only, so that such a program never loads the window library that
// a message loop would need.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "platform/win/Handles.h"

namespace omk {

class WaitLoop {
 public:
  WaitLoop();
  WaitLoop(const WaitLoop&) = delete;
  WaitLoop& operator=(const WaitLoop&) = delete;

  // Queues call for the loop's thread (any thread). False when the loop
  // could not be made or has ended.
  bool Post(std::function<void()> call);
  // Arms the timed call: call runs on the loop's thread ms milliseconds from
  // now, once, in place of any call armed before. False when the timer
  // cannot be set.
  bool RunAfter(DWORD ms, std::function<void()> call);
  // Runs the queued calls and the timed call on the calling thread until
  // Quit. Exceptions of a call are logged and the loop goes on.
  void Run();
  // Ends Run once the call running now returns (any thread); later calls are
  // dropped.
  void Quit();

 private:
  bool TakeQueued(std::function<void()>& call);

  UniqueHandle queued_;  // set while calls wait in queue_
  UniqueHandle timer_;   // waitable timer of the timed call
  UniqueHandle quit_;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  std::function<void()> timed_;  // loop's thread only
};

}  // namespace omk
