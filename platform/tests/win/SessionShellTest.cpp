// The shell of this session and its user's token, with real processes under Wine.
#include <gtest/gtest.h>

#include "platform/win/SessionShell.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

TEST(SessionShell, SeesProcessesOfThisSession) {
  test::TempFolder folder(L"omk_session_shell");
  // The probe's "sleep 60000 FLAGFILE" mode keeps it alive for a minute, long enough for the
  // checks; its flag file goes into the temporary folder, which is removed when the test ends.
  std::wstring line = L"\"" + test::HelperPath(L"system_probe.exe") + L"\" sleep 60000 \"" + (folder / L"x") + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  UniqueHandle process(info.hProcess), thread(info.hThread);
  // The name is given in capitals and without ".exe" while the process runs as system_probe.exe,
  // so the lookup is expected to ignore case and the extension.
  EXPECT_TRUE(IsProcessRunningInSession(L"SYSTEM_PROBE"));
  EXPECT_FALSE(IsProcessRunningInSession(L"omk_no_such_program"));
  TerminateProcess(process.Get(), 0);
  // The wait comes before the last check because TerminateProcess returns before the process has
  // ended.
  WaitForSingleObject(process.Get(), 10000);
  EXPECT_FALSE(IsProcessRunningInSession(L"system_probe"));
}

TEST(SessionShell, StartsAProgramWithAGivenToken) {
  HANDLE own = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &own));
  UniqueHandle ownToken(own);
  HANDLE copy = nullptr;
  // The own token is duplicated as TokenPrimary so that StartProgramWithToken gets a primary
  // token; TOKEN_DUPLICATE on the original is what allows this.
  ASSERT_TRUE(DuplicateTokenEx(own, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &copy));
  UniqueHandle primary(copy);
  // The maker stub does nothing and ends; it only has to start.
  EXPECT_TRUE(StartProgramWithToken(primary.Get(), test::HelperPath(L"system_maker_stub.exe")));
  // A null token and a program that does not exist must both fail rather than start anything.
  EXPECT_FALSE(StartProgramWithToken(nullptr, test::HelperPath(L"system_maker_stub.exe")));
  EXPECT_FALSE(StartProgramWithToken(primary.Get(), L"C:\\no\\such\\program.exe"));

  // Whatever this session offers, never an elevated token.
  UniqueHandle user = SessionUserToken();
  // SessionUserToken may return an empty handle, so the elevation check runs only when it returns
  // one.
  if (user) {
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(user.Get(), TokenElevationType, &type, sizeof(type), &size));
    EXPECT_NE(type, TokenElevationTypeFull);
  }
  // Prints the session facts for the run log; nothing is checked here because they depend on where
  // the test runs.
  std::printf("session %lu, elevated %d, session user token %s\n", CurrentSessionId(), IsElevated() ? 1 : 0,
              user ? "found" : "none");
}

}  // namespace
}  // namespace omk
