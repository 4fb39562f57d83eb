// Start-up under Wine: the Windows version as each Windows reports it, the
// administrator test, and two real instances of the main program.
#include "shell/win/Startup.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/tests/WinTestSupport.h"
#include "shell/win/AskTask.h"

namespace omk {
namespace {

// Each row sets Wine's per-program version for shell_probe.exe, then runs the probe with "major"
// and with "win10" and reads the answer from its exit code. The setting is cleared with nullptr at
// the end so that later tests run under the default version.
TEST(Startup, WindowsVersionFollowsTheSystem) {
  const std::wstring probe = test::WinePath(OMK_PROBE_LINUX);
  struct {
    const wchar_t* version;
    int major;
    int is_win10;
  } cases[] = {{L"winxp", 5, 0}, {L"vista", 6, 0}, {L"win7", 6, 0}, {L"win81", 6, 0}, {L"win10", 10, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version);
    test::SetWineVersion(L"shell_probe.exe", c.version);
    EXPECT_EQ(test::RunToEnd(probe, L"major"), c.major);
    EXPECT_EQ(test::RunToEnd(probe, L"win10"), c.is_win10);
  }
  test::SetWineVersion(L"shell_probe.exe", nullptr);
}

// AvailableMemoryKB is compared with GlobalMemoryStatusEx's available physical memory converted to
// KB.
TEST(Startup, WineCountsAsAnAdministratorAndReportsMemory) {
  EXPECT_TRUE(IsRunningAsAdmin());
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof(status);
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  long long kb = AvailableMemoryKB();
  long long expected = static_cast<long long>(status.ullAvailPhys / 1024);
  EXPECT_GT(kb, 0);
  // The tolerance is a tenth of the expected value plus 1024 KB. For example, an expected
  // 2,000,000 KB allows a difference below 201,024; the 1024 keeps the tolerance nonzero when
  // little memory is free.
  EXPECT_LT(std::llabs(kb - expected), expected / 10 + 1024);  // memory moves a little between the calls
}

// EnumWindows callback that keeps every top-level window whose class name equals kMainWindowClass.
// The class name is read into a 64-character buffer, and returning TRUE continues the enumeration.
BOOL CALLBACK CollectMainWindow(HWND hwnd, LPARAM out) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (wcscmp(name, kMainWindowClass) == 0) reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> MainWindows() {
  std::vector<HWND> found;
  EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The window once its thread has finished creating it and pumps messages.
HWND WaitForMainWindow(HANDLE process) {
  // Polls up to 400 times with 50 ms waits, about 20 s in all, and gives up early with nullptr
  // once the process has ended. SendMessageTimeoutW with WM_NULL returns only when the window's
  // thread handles messages, or after 20 s.
  for (int i = 0; i < 400; ++i) {
    auto windows = MainWindows();
    if (!windows.empty()) {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(windows.front(), WM_NULL, 0, 0, SMTO_BLOCK, 20000, &ignored);
      return windows.front();
    }
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// The main window exists before it is shown: it is made first, then filled.
bool WaitVisible(HWND hwnd, HANDLE process) {
  // Same bounds as WaitForMainWindow: about 20 s, or false as soon as the process ends.
  for (int i = 0; i < 400; ++i) {
    if (IsWindowVisible(hwnd)) return true;
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return false;
  }
  return false;
}

void CloseAndWait(HWND hwnd, HANDLE process) {
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  // If WM_CLOSE does not end the process within 20 s, it is terminated with exit code 1, so the
  // next test starts with no main window left.
  if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
}

// The first instance must own its window and the instance mutex. A second start with "-ask" must
// exit with 0, restore the minimized window and add no window of its own.
TEST(Startup, SecondInstanceRaisesTheFirstAndEnds) {
  ASSERT_TRUE(MainWindows().empty());
  UniqueHandle first = test::Launch(test::StageFile(L"OrvelMendkit.exe"));
  ASSERT_TRUE(first.Valid());
  HWND window = WaitForMainWindow(first.Get());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WaitVisible(window, first.Get()));
  // SYNCHRONIZE access is enough to learn whether the named mutex exists.
  UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutexName));
  EXPECT_TRUE(mutex.Valid());

  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  EXPECT_EQ(test::RunToEnd(test::StageFile(L"OrvelMendkit.exe"), L"-ask"), 0);
  EXPECT_FALSE(IsIconic(window));  // shown normally again
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(MainWindows().size(), 1u);
  // A zero-timeout wait returning WAIT_TIMEOUT shows the first instance is still running.
  EXPECT_EQ(WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseAndWait(window, first.Get());
}

TEST(Startup, AskSwitchInAnyCaseHidesTheWindow) {
  for (const wchar_t* argument : {L"-ASK", L"-ask"}) {
    SCOPED_TRACE(testing::Message() << argument);
    UniqueHandle process = test::Launch(test::StageFile(L"OrvelMendkit.exe"), argument);
    ASSERT_TRUE(process.Valid());
    HWND window = WaitForMainWindow(process.Get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    CloseAndWait(window, process.Get());
  }
  // "$uac" in small letters is no switch: the window opens normally.
  UniqueHandle process = test::Launch(test::StageFile(L"OrvelMendkit.exe"), L"$uac");
  ASSERT_TRUE(process.Valid());
  HWND window = WaitForMainWindow(process.Get());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WaitVisible(window, process.Get()));
  CloseAndWait(window, process.Get());
}

}  // namespace
}  // namespace omk
