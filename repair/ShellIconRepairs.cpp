#include "repair/ShellIconRepairs.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win/FileSystem.h"
#include "repair/FixRoutines.h"
#include "platform/win/Registry.h"
#include "repair/RepairActions.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "repair/uPCFixHelper.h"
#include "repair/JournaledFiles.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

const wchar_t kShell[] = L"explorer.exe";
const wchar_t kExplorerKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer";
const wchar_t kWindowMetricsKey[] = L"Control Panel\\Desktop\\WindowMetrics";

// taskkill is repeated while a shell runs; a shell that cannot be ended (no
// rights, or restarted at once by something else) must not keep the repair
// thread spinning for ever.
constexpr int kMaxShellKillAttempts = 20;

// The whole text as a decimal number; false for anything else.
bool ParseWholeNumber(const std::wstring& text, long& number) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  const long value = std::wcstol(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || std::iswspace(text[0])) return false;
  number = value;
  return true;
}

void DeleteIfPresent(const std::wstring& path) {
  if (FileExistsEx(path)) JournaledDeleteFile(path);
}

}  // namespace

void BroadcastMetricsChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0, SMTO_ABORTIFHUNG, 10000, &result);
}

void RebuildIconCache() {
  DeleteIfPresent(ExpandEnv(L"%localappdata%\\IconCache.db"));
  if (IsRunningProcess(kShell)) RunHiddenAndWait(L"ie4uinit.exe -ClearIconCache");
  for (int attempt = 0; attempt < kMaxShellKillAttempts && IsRunningProcess(kShell); ++attempt)
    RunHiddenAndWait(L"taskkill /IM explorer.exe /F");
  // Windows may have restarted the shell by itself meanwhile: never start a second one.
  if (!IsRunningProcess(kShell)) StartProgramDetached(ExpandEnv(L"%windir%") + L"\\" + kShell);
}

void ToggleIconSize() {
  if (!RegKeyExists(HKEY_CURRENT_USER, kWindowMetricsKey)) return;
  const std::wstring size = RegReadString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size");
  long number = 0;
  if (!ParseWholeNumber(size, number)) return;
  JournaledWriteString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size", std::to_wstring(number - 1));
  BroadcastMetricsChange();
  JournaledWriteString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size", size);
  BroadcastMetricsChange();
}

bool FixICONError(TFixObject& issue) {
  JournaledWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"lnkfile");
  // Alternates between two sizes so that each run makes the shell rebuild the cache.
  const std::wstring cached = RegReadString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons");
  JournaledWriteString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons", cached == L"4096" ? L"2048" : L"4096");
  if (IsVistaOrLater()) {
    issue.NeedReboot = true;
    RebuildIconCache();
  } else {
    issue.NeedReboot = false;
    ToggleIconSize();
  }
  return true;
}

bool FixTaskbarIconError(TFixObject& issue) {
  DeleteIfPresent(ExpandNamedFolders(L"%Local_Appdata%\\IconCache.db"));
  return FixICONError(issue);
}

bool FixIconArrow(TFixObject&) {
  const bool iconsDeleted =
      RegKeyExists(HKEY_LOCAL_MACHINE, std::wstring(kExplorerKey) + L"\\Shell Icons") &&
      JournaledDeleteKeyTree(HKEY_LOCAL_MACHINE, std::wstring(kExplorerKey) + L"\\Shell Icons");
  for (const wchar_t* fileClass : {L"piffile", L"lnkfile"}) {
    if (!RegValueExists(HKEY_CLASSES_ROOT, fileClass, L"IsShortcut"))
      JournaledWriteString(HKEY_CLASSES_ROOT, fileClass, L"IsShortcut", L"");
  }
  if (!iconsDeleted) return true;
  if (IsVistaOrLater())
    RebuildIconCache();
  else
    ToggleIconSize();
  return true;
}

}  // namespace omk
