#include "repair/ShellIconRepairs.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "platform/win/NativeSystemFolder.h"
#include "platform/win/SessionShell.h"
#include "repair/FixRoutines.h"
#include "platform/win/Registry.h"
#include "repair/RepairActions.h"
#include "platform/TextCase.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "repair/uPCFixHelper.h"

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
  if (FileExistsEx(path)) ForceDeleteFile(path);
}

// The caches of Windows 8 and later, iconcache_*.db and thumbcache_*.db. The
// shell holds them open while it runs: deleted once it has ended.
void DeleteExplorerCaches() {
  const std::wstring folder = ExpandEnv(L"%localappdata%\\Microsoft\\Windows\\Explorer");
  for (const wchar_t* pattern : {L"\\iconcache_*.db", L"\\thumbcache_*.db"}) {
    WIN32_FIND_DATAW found;
    UniqueFindHandle find(FindFirstFileW((folder + pattern).c_str(), &found));
    if (!find) continue;
    do {
      // Checked again: a pattern can also match through a file's short name.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithNoCase(found.cFileName, L".db"))
        ForceDeleteFile(folder + L"\\" + found.cFileName);
    } while (FindNextFileW(find.Get(), &found));
  }
}

// Ends the shell of this session only: other users' sessions keep theirs.
std::wstring EndSessionShellCommand() {
  return NativeToolCommand(L"taskkill.exe",
                           L"/F /FI \"SESSION eq " + std::to_wstring(CurrentSessionId()) + L"\" /IM explorer.exe");
}

}  // namespace

void BroadcastMetricsChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0, SMTO_ABORTIFHUNG, 10000, &result);
}

bool RebuildIconCache() {
  bool worked = true;
  DeleteIfPresent(ExpandEnv(L"%localappdata%\\IconCache.db"));
  // Taken while the shell still runs: the shell is started again as its user
  // runs it, not with this (possibly elevated) program's token.
  const UniqueHandle user(static_cast<HANDLE>(TakeSessionUserToken()));
  if (IsRunningProcess(kShell) &&
      RunHiddenAndWait(NativeToolCommand(L"ie4uinit.exe", L"-ClearIconCache")) == kToolFailed)
    worked = false;
  const std::wstring endShell = EndSessionShellCommand();
  for (int attempt = 0; attempt < kMaxShellKillAttempts && IsRunningProcess(kShell); ++attempt)
    if (RunHiddenAndWait(endShell) == kToolFailed) worked = false;
  DeleteExplorerCaches();
  // Windows may have restarted the shell by itself meanwhile: never start a second one.
  if (!IsRunningProcess(kShell) && !StartProgramDetached(ExpandEnv(L"%windir%") + L"\\" + kShell, user.Get()))
    worked = false;
  return worked;
}

void ToggleIconSize() {
  if (!RegKeyExists(HKEY_CURRENT_USER, kWindowMetricsKey)) return;
  const std::wstring size = RegReadString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size");
  long number = 0;
  if (!ParseWholeNumber(size, number)) return;
  RegWriteString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size", std::to_wstring(number - 1));
  BroadcastMetricsChange();
  RegWriteString(HKEY_CURRENT_USER, kWindowMetricsKey, L"Shell Icon Size", size);
  BroadcastMetricsChange();
}

bool FixICONError(TFixObject& issue) {
  RegWriteString(HKEY_CLASSES_ROOT, L".lnk", L"", L"lnkfile");
  // Alternates between two sizes so that each run makes the shell rebuild the cache.
  const std::wstring cached = RegReadString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons");
  RegWriteString(HKEY_LOCAL_MACHINE, kExplorerKey, L"Max Cached Icons", cached == L"4096" ? L"2048" : L"4096");
  if (IsVistaOrLater()) {
    issue.NeedReboot = true;
    return RebuildIconCache();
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
      RegDeleteKeyTree(HKEY_LOCAL_MACHINE, std::wstring(kExplorerKey) + L"\\Shell Icons");
  for (const wchar_t* fileClass : {L"piffile", L"lnkfile"}) {
    if (!RegValueExists(HKEY_CLASSES_ROOT, fileClass, L"IsShortcut"))
      RegWriteString(HKEY_CLASSES_ROOT, fileClass, L"IsShortcut", L"");
  }
  if (!iconsDeleted) return true;
  if (IsVistaOrLater()) return RebuildIconCache();
  ToggleIconSize();
  return true;
}

}  // namespace omk
