/*
 * Inline test helpers that each do one small step: constants name registry keys and a class id,
 * two functions find the icon cache and the update store, and the writers create a file of a set
 * size, a database header, the store's database file and a window placement value, or delete a
 * namespace entry. The writers return false on failure instead of asserting, so each caller
 * decides what a failure means.
 */
#pragma once
// Breaking the test prefix's registry and files as the catalogue's problems
// do: shared by the detectors' tests and the command-line runs of the real
// program.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/tests/win/SystemTestSupport.h"
#include "platform/win/Handles.h"
#include "platform/win/SystemEnvironment.h"
#include "repair/NamespaceRepair.h"

namespace omk::test {

inline const wchar_t kPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline const wchar_t kIEMain[] = L"Software\\Microsoft\\Internet Explorer\\Main";
inline const wchar_t kShellIcons[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons";
inline const wchar_t kHttpChoice[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
inline const wchar_t kRecycleBin[] = L"{645FF040-5081-101B-9F08-00AA002F954E}";

inline std::wstring IconCache() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = ExpandEnvironmentStringsW(L"%localappdata%\\IconCache.db", buffer, MAX_PATH);
  // ExpandEnvironmentStringsW returns 0 on failure and a count above MAX_PATH when the buffer is
  // too small. Both cases give an empty string.
  return length && length <= MAX_PATH ? std::wstring(buffer) : std::wstring();
}
inline std::wstring UpdateStore() { return ExpandNamedFolders(L"%windir%\\SoftwareDistribution"); }

inline bool WriteSizedFile(const std::wstring& path, LONGLONG size) {
  // CREATE_ALWAYS truncates an existing file, and moving the pointer to size before SetEndOfFile
  // makes the file exactly that long without writing its bytes. For example, size 1048576 gives a
  // 1 MiB file.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  LARGE_INTEGER end;
  end.QuadPart = size;
  return file && SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get());
}

// A database header with the signature and the given state.
inline std::string DatabaseHeader(uint32_t state) {
  // The 4096-byte block is all zeros except the signature at byte 4 and the state at byte 52, the
  // offsets the store detector reads. memcpy keeps the processor's byte order, which is also how
  // the detector reads them back.
  std::string bytes(4096, '\0');
  const uint32_t signature = 0x89ABCDEF;
  memcpy(&bytes[4], &signature, 4);
  memcpy(&bytes[52], &state, 4);
  return bytes;
}

inline bool WriteUpdateStore(const std::string& bytes) {
  // The parent folder is made before the child. When a folder already exists CreateDirectoryW
  // fails, which is ignored; only the file write decides the result.
  CreateDirectoryW(UpdateStore().c_str(), nullptr);
  CreateDirectoryW((UpdateStore() + L"\\DataStore").c_str(), nullptr);
  return WriteTextFile(UpdateStore() + L"\\DataStore\\DataStore.edb", bytes);
}

inline bool WritePlacement(LONG width, LONG height) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.showCmd = SW_SHOWNORMAL;
  // The rectangle is {left, top, right, bottom}. Width 800 and height 600 give {40, 30, 840, 630}.
  placement.rcNormalPosition = {40, 30, 40 + width, 30 + height};
  UniqueRegKey key;
  // The && stops at a failed key creation, so no value is written then.
  return RegCreateKeyExW(HKEY_CURRENT_USER, kIEMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) ==
             ERROR_SUCCESS &&
         RegSetValueExW(key.Get(), L"Window_Placement", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&placement),
                        sizeof(placement)) == ERROR_SUCCESS;
}

inline bool DeleteNamespaceEntry(const wchar_t* subkey) {
  // The subkey is appended to kNamespaceKey exactly as given, with no separator added. The key is
  // removed from the 64-bit view.
  return RegDeleteKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kNamespaceKey) + subkey).c_str(), KEY_WOW64_64KEY, 0) ==
         ERROR_SUCCESS;
}

}  // namespace omk::test
