// The system report from the real queries of the running (Wine) Windows.
#include "forum/untCpuInfo.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <regex>

namespace omk {

// Compares `AppendSystemReport`'s lines against direct Windows queries, in a fixed order from the
// OS name to Internet Explorer last.
TEST(untCpuInfoTest, ReportOfThisMachine) {
  std::vector<std::wstring> lines;
  AppendSystemReport(&lines);
  ASSERT_GE(lines.size(), 7u);

  std::wstring name = GetWindowsName();
  EXPECT_EQ(lines[0], L"Operating system:" + name);
  BOOL wow = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow);
  // The WOW64 flag of this process picks which bitness marker the name must contain.
  EXPECT_NE(name.find(wow ? L" (64 bit) " : L" (32 bit) "), std::wstring::npos) << name;
  // A double space after "Microsoft Windows" would mean an empty product name.
  EXPECT_EQ(name.find(L"Microsoft Windows  "), std::wstring::npos) << "the registry's product name was not read";

  wchar_t windir[MAX_PATH] = {};
  GetWindowsDirectoryW(windir, MAX_PATH);
  EXPECT_EQ(lstrcmpiW(lines[1].c_str(), (std::wstring(L"System root: ") + windir).c_str()), 0);

  MEMORYSTATUSEX ms{};
  ms.dwLength = sizeof ms;
  ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
  // Adding half a megabyte (1 << 19) before shifting by 20 rounds to the nearest MB. For example,
  // 1572864 bytes becomes 2 MB.
  EXPECT_EQ(lines[2], L"Available physical memory: " + std::to_wstring((ms.ullTotalPhys + (1 << 19)) >> 20) + L" MB");
  // 27 is the length of "Available physical memory: ", so the rest is the bare figure.
  EXPECT_EQ(GetPhysicalMemoryText(), lines[2].substr(27));
  EXPECT_EQ(lines[3], L"CPU: " + GetCpuBrand());
  EXPECT_FALSE(GetCpuBrand().empty());
  EXPECT_EQ(lines[4], L"Drive Info:");
  // Wine's C: is a fixed drive; the size uses the user's decimal separator.
  EXPECT_TRUE(std::regex_match(lines[5], std::wregex(L"C: [0-9]+[.,][0-9]{2} GB"))) << lines[5];
  EXPECT_TRUE(std::regex_match(lines.back(), std::wregex(L"Internet Explorer: [1-9][0-9]*\\.[0-9]+"))) << lines.back();
}

TEST(untCpuInfoTest, VersionAnswersAgreeWithWindows) {
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  // The size field asks for the extended structure, which carries `wProductType` and
  // `szCSDVersion`.
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex)));
  EXPECT_EQ(IsWorkstation(), ex.wProductType == VER_NT_WORKSTATION);
  std::wstring sp = ex.szCSDVersion;
  // The service pack text must match `szCSDVersion` verbatim, which is empty when none is
  // installed.
  EXPECT_EQ(GetServicePackText(), sp);
}

}  // namespace omk
