#pragma once
// Shared pieces of the Windows tests of the system helpers and the repairs.
#include <windows.h>

#include <string>

#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"

namespace omk::test {

// The helper programs of the tests (system_probe, system_test_service,
// system_maker_stub) are built into one folder that the build names.
inline std::wstring HelperPath(const wchar_t* exe) { return WinePath(OMK_TEST_HELPERS_LINUX) + L"\\" + exe; }

// A fresh empty folder under the temporary folder, removed with its files at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name;
    Remove(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() { Remove(path_); }
  const std::wstring& Path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = folder + L"\\" + name;
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          Remove(path);
        else
          DeleteFileW(path.c_str());
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }

 private:
  std::wstring path_;
};

inline bool WriteTextFile(const std::wstring& path, const std::string& bytes, DWORD attributes = 0) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
}

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::wstring ReadWideFile(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return L"";
  wchar_t buffer[2048];
  DWORD read = 0;
  ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr);
  return std::wstring(buffer, read / sizeof(wchar_t));
}

// Runs one of the test helper programs under the Windows version Wine should
// report to it ("winxp", "vista", "win7", "win8", "win81", "win10") and
// returns its exit code.
inline int RunHelperUnder(const std::wstring& exe, const std::wstring& version, const std::wstring& arguments) {
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + exe;
  UniqueRegKey appKey;
  RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, appKey.Put(), nullptr);
  RegSetValueExW(appKey.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                 static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
  std::wstring line = L"\"" + HelperPath(exe.c_str()) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  DWORD code = 0xFFFFFFFF;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    UniqueHandle process(info.hProcess), thread(info.hThread);
    // Messages are answered meanwhile: the helper may send to this process's
    // windows (a broadcast waits for every top-level window).
    HANDLE handle = process.Get();
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    GetExitCodeProcess(process.Get(), &code);
  }
  RegDeleteValueW(appKey.Get(), L"Version");
  return static_cast<int>(code);
}

inline int RunProbe(const std::wstring& version, const std::wstring& arguments) {
  return RunHelperUnder(L"system_probe.exe", version, arguments);
}

}  // namespace omk::test
