/*
 * Builds the table that ExpandNamedFolders uses, once per run. It holds shell folder paths by
 * CSIDL, a LocalLow path derived from the profile, and a fixed list of environment variables.
 * CaptureSystemFacts calls this and the other cached lookups early, so later calls find them
 * already computed.
 */
#include "platform/win/SystemEnvironment.h"

#include <windows.h>

#include "platform/win/FileSystem.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

std::wstring EnvironmentValue(const wchar_t* name, bool& set) {
  // 32767 characters is the largest environment value Windows allows, so one buffer fits any
  // variable.
  std::wstring buffer(32767, L'\0');
  SetLastError(ERROR_SUCCESS);
  DWORD length = GetEnvironmentVariableW(name, buffer.data(), 32767);
  // A variable set to empty text returns 0 without ERROR_ENVVAR_NOT_FOUND, so it still counts as
  // set and is added with an empty value.
  set = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  if (length == 0 || length >= 32767) return {};
  buffer.resize(length);
  return buffer;
}

}  // namespace

void FillEnvironmentStrings(TEnvironmentStrings& table) {
  for (int csidl = 0; csidl <= 60; ++csidl) {
    const std::wstring name = ShellFolderName(csidl);
    // Numbers that have no shell folder name are skipped before their path is asked for.
    if (name.empty()) continue;
    const std::wstring path = SpecialFolder(csidl);
    if (!path.empty()) table.Add(name, path);
  }
  const std::wstring profile = SpecialFolder(0x0028);  // CSIDL_PROFILE
  if (!profile.empty()) table.Add(L"LOCAL_APPDATA_LOW", profile + L"\\AppData\\LocalLow");
  for (const wchar_t* name :
       {L"ALLUSERSPROFILE", L"CommonProgramFiles", L"HOMEDRIVE", L"HOMEPATH", L"LOCALAPPDATA", L"ProgramData",
        L"ProgramFiles", L"PUBLIC", L"SystemDrive", L"SystemRoot", L"TEMP", L"TMP", L"USERPROFILE", L"windir",
        L"ProgramW6432", L"CommonProgramW6432"}) {
    bool set = false;
    const std::wstring value = EnvironmentValue(name, set);
    if (set) table.Add(name, value);
  }
}

const TEnvironmentStrings& EnvironmentStrings() {
  // A function-local static is initialized once, on the first call, and the initialization is
  // thread-safe.
  static const TEnvironmentStrings table = [] {
    TEnvironmentStrings t;
    FillEnvironmentStrings(t);
    return t;
  }();
  return table;
}

void CaptureSystemFacts() {
  IsWin64();
  IsWinNT();
  CurrentWindowsVersion();
  AppDataFolder();
  EnvironmentStrings();
}

std::wstring ExpandEnv(const std::wstring& text) {
  wchar_t buffer[MAX_PATH] = {};
  DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer, MAX_PATH);
  // needed counts the terminating null, so at most 259 characters fit in MAX_PATH; a result of 0
  // means the expansion failed.
  if (needed == 0 || needed > MAX_PATH) return text;
  return buffer;
}

std::wstring ExpandNamedFolders(const std::wstring& text) { return EnvironmentStrings().Expand(text); }

}  // namespace omk
