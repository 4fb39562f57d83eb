#include "repair/PerformanceRepairs.h"

#include <windows.h>

#include "platform/win/FileSystem.h"
#include "repair/FixRoutines.h"
#include "platform/PathText.h"
#include "platform/win/Registry.h"
#include "repair/TStartupHelper.h"
#include "platform/win/WindowsFacts.h"
#include "repair/uPCFixHelper.h"
#include "repair/JournaledActions.h"

namespace omk {
namespace {

const wchar_t kSweepsuiteKey[] = L"SOFTWARE\\Orvelsoft\\OrvelSweepsuite";
const wchar_t kSweepsuiteKey32[] = L"SOFTWARE\\WOW6432Node\\Orvelsoft\\OrvelSweepsuite";

}  // namespace

std::wstring SweepsuiteFolder() {
  std::wstring folder = RegReadString(HKEY_LOCAL_MACHINE, kSweepsuiteKey, L"path");
  // The native view rule opens a "WOW6432Node" path in the 32-bit view where
  // Windows wants that.
  if (folder.empty() && IsWin64()) folder = RegReadString(HKEY_LOCAL_MACHINE, kSweepsuiteKey32, L"path");
  if (!folder.empty() && !FileExistsEx(folder)) return L"";
  return folder;
}

bool RunSweepsuite(TFixObject& issue, SweepsuiteMode mode) {
  const std::wstring folder = SweepsuiteFolder();
  if (folder.empty()) return false;
  const std::wstring program = IncludeBackslash(folder) + L"OrvelSweepsuite.exe";
  if (!FileExistsEx(program)) return false;
  // The program path is quoted: unquoted, a path with blanks ("C:\Program
  // Files\...") could start another program placed at its first blank.
  const std::wstring commandLine =
      L"\"" + program + L"\"" + (mode == SweepsuiteMode::OneKeyClean ? L" -OneKeyClean" : L" -BootStartup");
  // Already open: the user is working with it; a second copy would only compete.
  if (FindWindowW(L"TFrmOSMain", L"")) return false;
  if (!issue.ProcessWaiter) return false;
  RecordAction(kActionStart, commandLine);
  issue.ProcessWaiter->RunAndWaitTree(commandLine);
  return true;
}

bool FixLowerMem(TFixObject&) {
  RecordAction(kActionMemory);
  TrimAllWorkingSets();
  return true;
}

bool FixRenewPC(TFixObject&) {
  DisableAllStartupEntries();
  SetServicesToManual();
  return true;
}

}  // namespace omk
