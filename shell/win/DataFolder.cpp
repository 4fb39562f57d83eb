/*
 * Chooses and records the data folder. ResolveDataFolder prefers the program folder when it holds
 * config.ini; otherwise it uses a subfolder of application data, created with its parents.
 * RecordDataFolder writes the chosen folder under HKEY_LOCAL_MACHINE, and RecordedDataFolder reads
 * it back. Results end in a backslash.
 */
#include "shell/win/DataFolder.h"

#include <windows.h>

#include "platform/win/Handles.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WindowsFacts.h"

namespace omk {

const wchar_t kDataPathKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";
const wchar_t kDataPathValue[] = L"Data Path";

namespace {

std::wstring WithBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

// Creates the folder with every missing parent.
void CreateFolderTree(const std::wstring& folder) {
  std::wstring path = folder;
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  if (path.empty() || IsFolder(path)) return;
  size_t slash = path.find_last_of(L"\\/");
  // Parents are created first so CreateDirectoryW finds them. The recursion stops before a drive
  // root: for "C:\A" the slash follows "C:", so no attempt is made to create "C:".
  if (slash != std::wstring::npos && slash > 0 && path[slash - 1] != L':') CreateFolderTree(path.substr(0, slash));
  // The result is not checked here; the caller tests IsFolder afterwards.
  CreateDirectoryW(path.c_str(), nullptr);
}

}  // namespace

std::wstring ResolveDataFolder(const std::wstring& program_folder, const std::wstring& app_data) {
  const std::wstring program = WithBackslash(program_folder);
  if (FileExistsEx(program + L"config.ini")) return program;
  std::wstring base = app_data.empty() ? AppDataFolder() : app_data;
  // With no application data folder at all, the program folder is used.
  if (base.empty()) return program;
  std::wstring data = WithBackslash(base) + L"Orvel Mendkit\\";
  if (!IsFolder(data)) CreateFolderTree(data);
  // If the folder could not be created, the program folder is used instead.
  return IsFolder(data) ? data : program;
}

bool RecordDataFolder(const std::wstring& data_folder) {
  UniqueRegKey key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDataPathKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The stored size includes the terminating null: "C:\D\" (5 characters) is written as 12 bytes.
  return RegSetValueExW(key.Get(), kDataPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data_folder.c_str()),
                        static_cast<DWORD>((data_folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::wstring RecordedDataFolder() {
  DWORD size = 0;
  constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  // The first call only asks for the size in bytes. A value shorter than one character counts as
  // no record.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kDataPathKey, kDataPathValue, kFlags, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < sizeof(wchar_t))
    return L"";
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kDataPathKey, kDataPathValue, kFlags, nullptr, value.data(), &size) !=
      ERROR_SUCCESS)
    return L"";
  // The size read may include null terminators; trimming at the first null keeps only the text.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return WithBackslash(value);
}

}  // namespace omk
