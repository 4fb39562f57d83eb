#pragma once
// Small helpers of the shell's Windows tests: paths of the build seen from
// Wine, starting programs, and Wine's per-program Windows version.
#include <windows.h>

#include <string>

#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"

namespace omk::test {

inline std::wstring StageFile(const wchar_t* file) { return WinePath(OMK_STAGE_DIR_LINUX) + L"\\" + file; }

inline UniqueHandle Launch(const std::wstring& path, const std::wstring& arguments = L"") {
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  std::wstring command = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return UniqueHandle();
  }
  CloseHandle(pi.hThread);
  return UniqueHandle(pi.hProcess);
}

// Runs the program to its end; its exit code, or -1000 when it did not end.
inline int RunToEnd(const std::wstring& path, const std::wstring& arguments = L"") {
  UniqueHandle process = Launch(path, arguments);
  if (!process) return -1000;
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) return -1000;
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

// Sets Wine's Windows version for one program name ("winxp", "win7", "win10"),
// or removes the setting when version is empty.
inline void SetWineVersion(const wchar_t* exe_name, const wchar_t* version) {
  std::wstring key = std::wstring(L"Software\\Wine\\AppDefaults\\") + exe_name;
  if (!version || !*version) {
    RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    return;
  }
  UniqueRegKey k;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.Put(), nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(k.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                 static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
}

}  // namespace omk::test
