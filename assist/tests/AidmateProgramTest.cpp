// The real Aidmate.exe in a program folder of its own: one instance at a
// time, and the token written back protected when its window closes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "assist/TokenFile.h"
#include "assist/tests/Pump.h"
#include "platform/tests/win/TempFolder.h"
#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/Secrets.h"

namespace omk {
namespace {

// Starts exe with its quoted path as argument zero and the arguments after it, so the program sees
// its own path and then the address. The thread handle is closed at once and only the process
// handle is kept. The result is empty when CreateProcessW fails.
UniqueHandle Launch(const std::wstring& exe, const std::wstring& arguments) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return UniqueHandle();
  }
  CloseHandle(pi.hThread);
  return UniqueHandle(pi.hProcess);
}

// Gives STILL_ACTIVE when the process has not ended within limitMs, so a hung instance fails the
// zero-exit check instead of blocking the test.
DWORD ExitCodeWithin(HANDLE process, DWORD limitMs) {
  if (WaitForSingleObject(process, limitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process, &code);
  return code;
}

// EnumWindows callback: counter points at the caller's int, and returning TRUE keeps the walk
// going over every top-level window.
BOOL CALLBACK CountOne(HWND hwnd, LPARAM counter) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (std::wstring(name) == L"TfrmOrvelAidmateMain") ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

// Counts top-level windows of the main window class on the desktop, so a second main window opened
// by the second start would show as 2.
int CountMainWindows() {
  int count = 0;
  EnumWindows(CountOne, reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace

TEST(AidmateProgram, SecondStartRaisesTheFirstAndTheTokenIsWrittenProtectedAtExit) {
  TempFolder program;
  const std::wstring exe = program.File(L"Aidmate.exe");
  // The program runs from a fresh folder, so the Servers.ini and assist.ini written next to it
  // belong to this test alone.
  ASSERT_TRUE(CopyFileW(test::WinePath(OMK_AIDMATE_EXE_LINUX).c_str(), exe.c_str(), FALSE));
  // Every host on a port where nothing listens.
  ASSERT_TRUE(WriteBytes(program.File(L"Servers.ini"),
                         "[Addresses]\r\nAssistInterface=http://127.0.0.1:9/assist/\r\n"
                         "AssistSite=http://127.0.0.1:9/ask/\r\n"));
  // The token starts out as plain text, and the end of the test checks that it has been rewritten
  // in protected form.
  ASSERT_TRUE(ProfileIni(program.File(L"assist.ini")).WriteString(L"Assist", L"UserToken", L"plain-tok"));

  UniqueHandle first = Launch(exe, L"http://127.0.0.1:9/ask/new-topic");
  ASSERT_TRUE(first);
  HWND window = nullptr;
  ASSERT_TRUE(test::PumpUntil([&] {
    window = FindWindowW(L"TfrmOrvelAidmateMain", nullptr);
    return window && IsWindowVisible(window);
  }));
  // The window is minimised first, so the second start's effect on it can be seen as the window
  // leaving the iconic state.
  ShowWindow(window, SW_MINIMIZE);

  UniqueHandle second = Launch(exe, L"http://127.0.0.1:9/ask/topic/1");
  ASSERT_TRUE(second);
  // The second instance is expected to hand over and end with code 0 within 20 seconds, leaving
  // one main window behind.
  EXPECT_EQ(ExitCodeWithin(second.Get(), 20000), 0u);
  EXPECT_EQ(CountMainWindows(), 1);
  EXPECT_TRUE(test::PumpUntil([&] { return !IsIconic(window); })) << "the running window came back";
  EXPECT_EQ(WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first one runs on";

  // Closing through WM_CLOSE lets the program run its normal exit path, which is where the token
  // gets written back.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(ExitCodeWithin(first.Get(), 20000), 0u);
  const std::wstring stored = ProfileIni(program.File(L"assist.ini")).ReadString(L"Assist", L"UserToken", L"");
  EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
  // LoadUserToken must still return the plain text, so the program's own reader can undo the
  // protection.
  EXPECT_EQ(LoadUserToken(program.File(L"assist.ini")), L"plain-tok");
}

}  // namespace omk
