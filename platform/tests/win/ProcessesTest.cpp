// Starting programs and waiting for them, with real processes under Wine.
#include <gtest/gtest.h>

#include "platform/win/Processes.h"
#include "platform/win/WaitProcessTree.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

std::wstring Probe() { return L"\"" + test::HelperPath(L"system_probe.exe") + L"\""; }

TEST(RunAndWait, ReturnsTheExitCodeOrMinusOne) {
  EXPECT_EQ(RunAndWait(Probe() + L" exit 7", SW_HIDE), 7);
  EXPECT_EQ(RunAndWait(L"\"C:\\no\\such\\program.exe\" /x", SW_HIDE), -1);
  // Too long to run unchanged: not cut and run as another command.
  EXPECT_EQ(RunAndWait(Probe() + L" exit 7 " + std::wstring(600, L'x'), SW_HIDE), -1);
}

struct Sender {
  HWND window;
  std::wstring flag;
};

DWORD WINAPI SendAndMark(void* p) {
  auto* s = static_cast<Sender*>(p);
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(s->window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result))
    test::WriteTextFile(s->flag, "answered");
  return 0;
}

TEST(RunAndWait, KeepsAnsweringMessagesSentToTheWaitingThread) {
  // While the program runs, another thread sends a message to a window of
  // the waiting thread; the program ends only once that message was answered.
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  test::TempFolder dir(L"omk_repair_runwait");
  Sender sender{window, dir / L"answered.flag"};
  HANDLE thread = CreateThread(nullptr, 0, SendAndMark, &sender, 0, nullptr);
  EXPECT_EQ(RunAndWait(Probe() + L" waitfile \"" + sender.flag + L"\"", SW_HIDE), 0);
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  CloseHandle(thread);
  DestroyWindow(window);
}

TEST(RunAndWaitTree, WaitsForAGrandchildThatOutlivesItsParent) {
  test::TempFolder dir(L"omk_repair_tree_wait");
  const std::wstring flag = dir / L"grandchild.done";
  TwaitProcessTree waiter;
  const std::wstring line = Probe() + L" spawn 1500 \"" + flag + L"\"";
  EXPECT_TRUE(waiter.RunAndWaitTree(line));
  // The probe itself exits at once; only the grandchild writes the flag.
  EXPECT_TRUE(test::Exists(flag));
  EXPECT_EQ(waiter.CommandLine(), line);
  EXPECT_FALSE(waiter.RunAndWaitTree(L"\"C:\\no\\such\\program.exe\""));
  EXPECT_EQ(waiter.CommandLine(), L"\"C:\\no\\such\\program.exe\"");
}

TEST(StartProgram, StartsAFileWithoutArguments) {
  EXPECT_TRUE(StartProgram(test::HelperPath(L"system_probe.exe"), true));
  EXPECT_FALSE(StartProgram(L"C:\\no\\such\\program.exe", false));
  EXPECT_FALSE(StartProgram(L"", false));
}

TEST(IsProcessRunning, MatchesPartOfTheFileNameIgnoringCase) {
  EXPECT_TRUE(IsProcessRunning(L"PLATFORM_SYSTEM_TESTS"));
  EXPECT_TRUE(IsProcessRunning(L"system_tests.EXE"));
  EXPECT_FALSE(IsProcessRunning(L"omk-no-such-process"));
}

}  // namespace
}  // namespace omk
