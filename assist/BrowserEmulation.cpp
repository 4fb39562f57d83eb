/*
 * Finds the installed Internet Explorer's major version from its file version.
 * WriteBrowserEmulation turns that version into the emulation value and stores it under the
 * executable's name in the machine-wide registry.
 */
#include "assist/BrowserEmulation.h"

#include "platform/win/FileSystem.h"
#include "platform/win/FileVersionInfo.h"
#include "platform/win/Handles.h"

namespace omk {

DWORD BrowserEmulationValue(int majorVersion) {
  // For example, version 11 gives 11000 and version 7 gives 0, which the writer treats as nothing
  // to write.
  return majorVersion >= 8 && majorVersion <= 12 ? static_cast<DWORD>(majorVersion) * 1000 : 0;
}

int InstalledExplorerMajorVersion() {
  wchar_t path[MAX_PATH] = {};
  // Any failure, from the expansion onward, reads as version 0, so no value is written.
  if (!ExpandEnvironmentStringsW(L"%programfiles%\\internet explorer\\IEXPLORE.EXE", path, MAX_PATH)) return 0;
  if (!IsRegularFile(path)) return 0;
  VS_FIXEDFILEINFO fixed{};
  if (!ReadFixedFileInfo(path, fixed)) return 0;
  return static_cast<int>(HIWORD(fixed.dwFileVersionMS));
}

bool WriteBrowserEmulation(const std::wstring& exeName, int majorVersion) {
  const DWORD value = BrowserEmulationValue(majorVersion);
  if (value == 0) return false;
  UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION", 0,
                      nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return RegSetValueExW(key.Get(), exeName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof(value)) == ERROR_SUCCESS;
}

}  // namespace omk
