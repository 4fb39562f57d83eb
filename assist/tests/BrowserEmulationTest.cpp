// The browser emulation value in Wine's real registry, and the version of the
// Internet Explorer file that chooses it.
#include <windows.h>

#include <gtest/gtest.h>

#include "assist/BrowserEmulation.h"
#include "platform/win/FileSystem.h"

namespace omk {
namespace {

// The value as the 32-bit browser control of a 32-bit program reads it (the
// 32-bit view of the registry); -1 when missing.
long ReadValue(const wchar_t* key, const wchar_t* name) {
  DWORD value = 0, size = sizeof(value), type = 0;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS) return -1;
  const LONG got = RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(opened);
  return got == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : -1;
}

void DeleteValue(const wchar_t* key, const wchar_t* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS) return;
  RegDeleteValueW(opened, name);
  RegCloseKey(opened);
}

const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION";
const wchar_t kExe[] = L"omk-emulation-test.exe";
}  // namespace

TEST(BrowserEmulation, ValueFollowsTheMajorVersionOfInternetExplorer) {
  const std::pair<int, DWORD> cases[] = {{0, 0},      {7, 0},      {8, 8000},   {9, 9000},
                                         {10, 10000}, {11, 11000}, {12, 12000}, {13, 0}};
  for (const auto& [major, value] : cases) {
    DeleteValue(kKey, kExe);
    EXPECT_EQ(BrowserEmulationValue(major), value) << major;
    EXPECT_EQ(WriteBrowserEmulation(kExe, major), value != 0) << major;
    EXPECT_EQ(ReadValue(kKey, kExe), value != 0 ? static_cast<long>(value) : -1) << major;
  }
  DeleteValue(kKey, kExe);
}

TEST(BrowserEmulation, InstalledVersionIsReadFromTheFileAtItsStandardPlace) {
  wchar_t path[MAX_PATH] = {};
  ExpandEnvironmentStringsW(L"%programfiles%\\internet explorer\\IEXPLORE.EXE", path, MAX_PATH);
  const int major = InstalledExplorerMajorVersion();
  if (IsRegularFile(path)) {
    EXPECT_GT(major, 0) << "Wine brings the file with a version";
  } else {
    EXPECT_EQ(major, 0);
  }
}

}  // namespace omk
