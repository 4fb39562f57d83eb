// Console tools run with nobody to answer them, with real processes under Wine.
#include <gtest/gtest.h>

#include "platform/win/ConsoleTool.h"
#include "platform/win/Processes.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

// Quotes the helper's path so that a folder with blanks stays one word.
std::wstring Probe() { return L"\"" + test::HelperPath(L"system_probe.exe") + L"\""; }

// Exit code 7 comes back as it is. "readinput" reads standard input, finds it already at its end,
// and exits with 5. A missing program and a line padded with 600 more characters both fail to
// start. Finished matches Started when nothing times out.
TEST(RunConsoleTool, GivesTheExitCodeAndEndOfInputToAQuestion) {
  const struct {
    std::wstring line;
    bool started;
    DWORD exitCode;
  } cases[] = {
      {Probe() + L" exit 7", true, 7},
      // A question on standard input reads the end of input at once.
      {Probe() + L" readinput", true, 5},
      {L"\"C:\\no\\such\\tool.exe\"", false, 0},
      {Probe() + L" exit 7 " + std::wstring(600, L'x'), false, 0},
  };
  for (const auto& c : cases) {
    // The 60-second limit is long enough that no case should reach it.
    const ConsoleToolRun run = RunConsoleTool(c.line, 60000);
    EXPECT_EQ(run.Started, c.started) << c.line;
    EXPECT_FALSE(run.TimedOut) << c.line;
    EXPECT_EQ(run.Finished(), c.started) << c.line;
    if (c.started) EXPECT_EQ(run.ExitCode, c.exitCode) << c.line;
  }
}

// Shared between the test thread and SendToWindow. answered is only touched with Interlocked
// calls.
struct Sender {
  HWND window;
  LONG answered;
};

// WM_NULL to a window of the test thread is answered only while that thread handles messages.
// SendMessageTimeoutW returns nonzero only if that happens within 30 s.
DWORD WINAPI SendToWindow(void* p) {
  auto* s = static_cast<Sender*>(p);
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(s->window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result)) InterlockedExchange(&s->answered, 1);
  return 0;
}

// While RunConsoleTool waits the 3-second limit, another thread sends a message to a window owned
// by this thread. The test requires that the wait answered the message, that the run timed out,
// and that the tool and the child it started were both ended.
TEST(RunConsoleTool, EndsAToolThatAsksItsConsoleAndItsChildrenAtTheLimitWhileAnsweringMessages) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  test::TempFolder dir(L"omk_console_tool");
  Sender sender{window, 0};
  HANDLE thread = CreateThread(nullptr, 0, SendToWindow, &sender, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The child would write its flag after 60 s; it must be ended with the tool.
  const ConsoleToolRun run =
      RunConsoleTool(Probe() + L" askconsole 60000 \"" + (dir / L"child.flag") + L"\"", 3000);
  EXPECT_TRUE(run.Started);
  EXPECT_TRUE(run.TimedOut);
  EXPECT_FALSE(run.Finished());
  EXPECT_EQ(InterlockedCompareExchange(&sender.answered, 0, 0), 1)
      << "the waiting thread did not answer a message sent meanwhile";
  EXPECT_FALSE(IsProcessRunning(L"system_probe")) << "the tool or its child still runs";
  // The loop handles messages while joining the sender, so a send still pending is answered
  // instead of waiting out its 30 s.
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  CloseHandle(thread);
  DestroyWindow(window);
}

}  // namespace
}  // namespace omk
