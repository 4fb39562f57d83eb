// Windows facts per version, privileges, restart and opening addresses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/OpenAddress.h"
#include "platform/win/Privileges.h"
#include "platform/win/WindowsFacts.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

// Each case runs the probe under one Wine version and compares its exit code with the expected
// bits; for example vista expects 1|2|4|16 = 23: IsWin64, IsWinNT, IsVistaOrLater and
// UsesWow32View, but not IsWin8OrLater.
TEST(WindowsFacts, FollowTheVersionWineReports) {
  // bit 0 IsWin64, 1 IsWinNT, 2 IsVistaOrLater, 3 IsWin8OrLater, 4 UsesWow32View
  const struct {
    const wchar_t* version;
    int facts;
  } cases[] = {{L"winxp", 1 | 2},           {L"win2003", 1 | 2 | 16}, {L"vista", 1 | 2 | 4 | 16},
               {L"win7", 1 | 2 | 4},        {L"win8", 1 | 2 | 4 | 8}, {L"win81", 1 | 2 | 4 | 8},
               {L"win10", 1 | 2 | 4 | 8}};
  for (const auto& c : cases) EXPECT_EQ(test::RunProbe(c.version, L"facts"), c.facts) << c.version;
}

// Reports whether SeShutdownPrivilege is present and enabled in this process's token; false when
// it is absent or the token cannot be read.
bool ShutdownPrivilegeEnabled() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
  LUID luid{};
  LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid);
  DWORD size = 0;
  // This call passes no buffer and only learns the needed size, so its failure is expected.
  GetTokenInformation(token.Get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenPrivileges, buffer.data(), size, &size)) return false;
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const auto& p = privileges->Privileges[i];
    if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart)
      return (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
  }
  return false;
}

TEST(RestartWindows, EnablesTheShutdownPrivilegeAndAsksForAPlainReboot) {
  // Disabling the privilege first shows that RestartWindows enables it itself rather than finding
  // it already on.
  ASSERT_TRUE(SetPrivilege(L"SeShutdownPrivilege", false));
  ASSERT_FALSE(ShutdownPrivilegeEnabled());
  std::vector<UINT> calls;
  // The exit call is replaced so no real reboot happens; it records the flags and reports success.
  SetExitWindowsCallForTest([&](UINT flags, DWORD) {
    calls.push_back(flags);
    return true;
  });
  EXPECT_TRUE(RestartWindows());
  // The real call is restored before the assertions, since a failing ASSERT ends the test early.
  SetExitWindowsCallForTest(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], static_cast<UINT>(EWX_REBOOT));  // no forcing flag
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
}

TEST(SetPrivilege, ReportsAnUnknownNameWithTheSystemText) {
  std::vector<std::wstring> shown;
  // The error text goes to this callback instead of being shown; exactly one non-empty message is
  // expected for the unknown name.
  SetPrivilegeErrorCallForTest([&](const std::wstring& text) { shown.push_back(text); });
  EXPECT_FALSE(SetPrivilege(L"SeNoSuchPrivilege", true));
  SetPrivilegeErrorCallForTest(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].empty());
}

class OpenAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every shell open is recorded as "file|parameters" instead of launching anything.
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring& parameters) {
      opened_.push_back(file + L"|" + parameters);
      return true;
    });
  }
  void TearDown() override { SetShellOpenCallForTest(nullptr); }
  std::vector<std::wstring> opened_;
};

TEST_F(OpenAddressTest, OpensTheTextItselfBeforeWindows8) {
  ASSERT_FALSE(IsWin8OrLater());  // the test prefix reports Windows 7
  EXPECT_TRUE(OpenAddress(nullptr, L"http://forum.orvelsoft.example/"));
  EXPECT_TRUE(OpenAddress(nullptr, L"C:\\Users\\Public\\report.txt"));
  // Text of spaces only is refused and opens nothing, so only the two addresses appear below.
  EXPECT_FALSE(OpenAddress(nullptr, L"  "));
  EXPECT_EQ(opened_, (std::vector<std::wstring>{L"http://forum.orvelsoft.example/|",
                                                 L"C:\\Users\\Public\\report.txt|"}));
}

TEST_F(OpenAddressTest, OpensOnlyWebAddressesThatComeFromOutside) {
  EXPECT_TRUE(OpenOutsideAddress(nullptr, L"https://ad.orvelsoft.example/offer"));
  // Local files, network shares, non-web schemes and empty text are all refused and never reach
  // the shell.
  for (const wchar_t* bad : {L"file:///C:/Windows/system32/calc.exe", L"C:\\Windows\\system32\\calc.exe",
                             L"\\\\server\\share\\tool.exe", L"javascript:alert(1)", L""})
    EXPECT_FALSE(OpenOutsideAddress(nullptr, bad)) << bad;
  EXPECT_EQ(opened_, (std::vector<std::wstring>{L"https://ad.orvelsoft.example/offer|"}));
}

TEST(OpenAddress, HandsWebAddressesToTheClassicBrowserFromWindows8On) {
  test::TempFolder dir(L"omk_repair_open");
  const std::wstring out = dir / L"opened.txt";
  // This runs in a probe process because Wine fixes the reported version per program; the probe
  // writes what it handed to the shell into the file.
  ASSERT_EQ(test::RunProbe(L"win8", L"open \"" + out + L"\" http://forum.orvelsoft.example/x"), 0);
  EXPECT_EQ(test::ReadWideFile(out), L"IExplore.EXE|\"http://forum.orvelsoft.example/x\"");
  // Text without a scheme is expected to reach the shell unchanged, not through the browser.
  ASSERT_EQ(test::RunProbe(L"win10", L"open \"" + out + L"\" www.orvelsoft.example/PCE/Help/mendkit/"), 0);
  EXPECT_EQ(test::ReadWideFile(out), L"www.orvelsoft.example/PCE/Help/mendkit/|");
}

}  // namespace
}  // namespace omk
