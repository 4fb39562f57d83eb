/*
 * Decides which startup entries and services the renew repair keeps by tracing each one back to a
 * program file in Windows' own folders that names Microsoft in its version information.
 * IsLeftAloneByRenew picks the path to judge from the entry's kind, adjusts it for the registry
 * view through ExpandProgramPath, and passes it to IsWindowsProgram. IsWindowsProgram checks the
 * folder first and reads version information only for paths inside one. IsWindowsService accepts a
 * service that passes either that test or IsMicrosoftFile.
 */
#include "repair/WindowsOwnEntries.h"

#include <windows.h>

#include "platform/TextCase.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FileVersionInfo.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "repair/StartupProgram.h"

namespace omk {
namespace {

std::vector<std::wstring> WindowsProgramFolders() {
  std::vector<std::wstring> folders = {WindowsFolder()};
  for (const wchar_t* folder : {L"%ProgramW6432%\\Windows Defender", L"%ProgramFiles%\\Windows Defender",
                                L"%ProgramData%\\Microsoft\\Windows Defender"}) {
    const std::wstring expanded = ExpandEnv(folder);
    // A result that still holds a '%' was not fully expanded, so it is left out instead of being
    // compared as a folder.
    if (expanded.find(L'%') == std::wstring::npos) folders.push_back(expanded);
  }
  return folders;
}

bool NamesMicrosoft(const TFileInfo& info) {
  for (const std::wstring* text : {&info.CompanyName, &info.LegalCopyright, &info.LegalTrademarks})
    if (ContainsNoCase(*text, L"microsoft")) return true;
  return false;
}

// A 32-bit process expands %ProgramFiles% to the 32-bit folder; a value of
// the 64-bit registry view means the native one.
std::wstring ExpandProgramPath(std::wstring path, bool nativeView) {
  // The variables are swapped only for the native view on 64-bit Windows. For example,
  // "%ProgramFiles%\X\a.exe" from a 64-bit key becomes "%ProgramW6432%\X\a.exe" before expansion.
  if (nativeView && IsWin64()) {
    path = ReplaceAllNoCase(path, L"%ProgramFiles%", L"%ProgramW6432%");
    path = ReplaceAllNoCase(path, L"%CommonProgramFiles%", L"%CommonProgramW6432%");
  }
  // A path without '%' is returned as it is, with no expansion.
  return path.find(L'%') == std::wstring::npos ? path : ExpandEnv(path);
}

bool IsRunOnceKey(const std::wstring& keyPath) {
  return EndsWithNoCase(keyPath, L"\\RunOnce") || EndsWithNoCase(keyPath, L"\\RunServicesOnce");
}

}  // namespace

bool IsWindowsProgram(const std::wstring& path) {
  if (TrimText(path).empty()) return false;
  bool inside = false;
  // Once one folder matches, the || skips IsPathInside for the remaining folders.
  for (const std::wstring& folder : WindowsProgramFolders()) inside = inside || IsPathInside(path, folder);
  if (!inside) return false;
  TFileInfo info;
  // Version information is read only for files that lie inside one of the folders.
  return ReadFileVersionInfo(path, info) && NamesMicrosoft(info);
}

bool IsLeftAloneByRenew(const TStartupItem& item) {
  switch (item.Kind) {
    case 0: {
      // Values of the run-once keys are kept whatever program they name. Any key path without
      // "wow6432node" is treated as the native view.
      if (IsRunOnceKey(item.KeyPath)) return true;
      const bool nativeView = !ContainsNoCase(item.KeyPath, L"wow6432node");
      return IsWindowsProgram(ExpandProgramPath(StartupCommandProgram(item.ValueData), nativeView));
    }
    case 1:
      // An empty target path is never kept, and the target is expanded without the native-view
      // swap.
      return !item.TargetPath.empty() && IsWindowsProgram(ExpandProgramPath(item.TargetPath, false));
    case 2:
      // The program path is expanded with the native-view swap.
      return IsWindowsProgram(ExpandProgramPath(StartupCommandProgram(item.ProgramPath), true));
    default:
      // Any other kind is never kept.
      return false;
  }
}

bool IsWindowsService(const TServiceInfo& service) {
  return IsWindowsProgram(service.ImagePath) || IsMicrosoftFile(service.ImagePath);
}

}  // namespace omk
