// Detectors of how the shell draws icons: shortcut files still registered
// as shortcuts, the icon cache file sound, and the shortcut arrow overlay
// not replaced or taken away.
#include <windows.h>

#include <string>

#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "repair/Detectors.h"

namespace omk {
namespace {

const wchar_t kShellIconsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Icons";
// The shell's own cache rarely passes a few tens of megabytes; one far past
// that is what the repair exists for.
constexpr ULONGLONG kOversizedCacheBytes = 128ull * 1024 * 1024;
constexpr DWORD kHeaderBytes = 4096;

std::wstring Megabytes(ULONGLONG bytes) { return std::to_wstring((bytes + 512 * 1024) / (1024 * 1024)) + L" MB"; }

// An icon cache file whose beginning is all zero bytes was cut off while it
// was being written.
bool StartsWithZeros(HANDLE file) {
  char header[kHeaderBytes];
  DWORD read = 0;
  if (!ReadFile(file, header, sizeof(header), &read, nullptr) || read == 0) return false;
  for (DWORD i = 0; i < read; ++i)
    if (header[i] != 0) return false;
  return true;
}

Detection DetectCacheFile() {
  const std::wstring path = ExpandEnv(L"%localappdata%\\IconCache.db");
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {DetectState::Absent, L"There is no icon cache file; the shell makes a new one."};
    return {DetectState::Unknown, path + L" cannot be read."};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return {DetectState::Unknown, path + L" cannot be read."};
  const auto bytes = static_cast<ULONGLONG>(size.QuadPart);
  if (bytes > kOversizedCacheBytes)
    return {DetectState::Present, L"The icon cache " + path + L" is " + Megabytes(bytes) + L", far beyond its usual size."};
  if (StartsWithZeros(file.Get()))
    return {DetectState::Present, L"The icon cache " + path + L" is damaged: it begins with nothing but zero bytes."};
  return {DetectState::Absent, L"The icon cache " + path + L" is " + Megabytes(bytes) + L" and looks sound."};
}

}  // namespace

Detection DetectIconCache() {
  const std::wstring lnkClass = RegReadString(HKEY_CLASSES_ROOT, L".lnk", L"");
  if (lnkClass != L"lnkfile")
    return {DetectState::Present, lnkClass.empty()
                                      ? std::wstring(L"Shortcut files (.lnk) have no file type under HKCR\\.lnk.")
                                      : L"Shortcut files (.lnk) are registered as \"" + lnkClass +
                                            L"\" under HKCR\\.lnk, not as lnkfile."};
  // Windows XP keeps its cache elsewhere, and its repair does not touch it.
  if (!IsVistaOrLater()) return {DetectState::Absent, L"Shortcut files (.lnk) are registered as lnkfile."};
  return DetectCacheFile();
}

Detection DetectIconArrow() {
  const std::wstring overlay = RegReadString(HKEY_LOCAL_MACHINE, kShellIconsKey, L"29");
  if (RegValueExists(HKEY_LOCAL_MACHINE, kShellIconsKey, L"29"))
    return {DetectState::Present, L"The shortcut arrow is replaced by \"" + overlay + L"\" (value 29 under HKLM\\" +
                                      kShellIconsKey + L")."};
  for (const wchar_t* fileClass : {L"lnkfile", L"piffile"}) {
    if (RegKeyExists(HKEY_CLASSES_ROOT, fileClass) && !RegValueExists(HKEY_CLASSES_ROOT, fileClass, L"IsShortcut"))
      return {DetectState::Present, std::wstring(L"IsShortcut is missing under HKCR\\") + fileClass + L"."};
  }
  return {DetectState::Absent, L"Shortcut classes carry IsShortcut and the shortcut arrow is not replaced."};
}

}  // namespace omk
