#pragma once
// Runs one request of a program against a hostile server the way its window
// lives through it: the test starts the request, the thread's messages run
// while a probe checks that the window keeps answering within 100 ms, a server
// that holds the request is hung up once the window has answered a few
// probes (its deadline would end it only seconds later), and the run ends
// when the request has ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/http/tests/HostileServer.h"
#include "platform/tests/win/LivenessProbe.h"

namespace omk::test {

// Runs the thread's messages until done() holds or limitMs passed.
inline bool PumpMessagesUntil(const std::function<bool()>& done, DWORD limitMs = 20000) {
  const DWORD deadline = GetTickCount() + limitMs;
  while (!done()) {
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

// How long a request may take at most: the longest deadline of the
// programs' requests (a document's, three read time-outs of 30 s) and a
// margin. Reading 4 MB of a 100 MB reply in 1 KB blocks takes seconds on a
// busy machine; what is tested is that the request ends, not how fast.
constexpr DWORD kLongestRequestMs = 95000;

// start: starts the request from window's thread; ended: whether its end
// has reached the window (its failure shown, its state back).
inline void RunProbed(HostileServer& server, HWND window, const std::function<void()>& start,
                      const std::function<bool()>& ended) {
  // Probing from before the start: a request that blocked the window's
  // thread from its start would be seen too.
  LivenessProbe probe(window);
  start();
  if (server.HoldsTheRequest()) {
    EXPECT_TRUE(PumpMessagesUntil([&] { return server.Misbehaving() && probe.Answered() >= 5; }));
    EXPECT_FALSE(ended()) << "it ended while the server still held it";
    server.HangUp();
  }
  EXPECT_TRUE(PumpMessagesUntil(ended, kLongestRequestMs)) << "the request never ended";
  // And answering still once it has ended.
  const int answered = probe.Answered();
  EXPECT_TRUE(PumpMessagesUntil([&] { return probe.Answered() >= answered + 2; }));
  probe.Stop();
  EXPECT_EQ(probe.Stopped(), 0) << "the window stopped answering";
}

}  // namespace omk::test
