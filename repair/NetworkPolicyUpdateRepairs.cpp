// The network, policy and update repairs: flushing name resolution and
// restarting the network adapters, removing the per-user policies that
// disable the Task Manager and the registry editor, and resetting the
// Windows Update components.
#include <windows.h>
#include <setupapi.h>
#include <cfgmgr32.h>

#include <string>

#include "repair/DeviceInstaller.h"
#include "platform/win/FileSystem.h"
#include "repair/FixRoutines.h"
#include "platform/win/HeldFile.h"
#include "platform/win/Registry.h"
#include "repair/RepairActions.h"
#include "platform/win/Services.h"
#include "platform/win/SystemEnvironment.h"
#include "repair/UpdateFixScript.h"
#include "platform/TextCase.h"

namespace omk {
namespace {

const wchar_t kSystemPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

// A network adapter the user switched off (problem 22) or one that Device
// Manager does not show is left as it is.
constexpr ULONG kProblemBitsNotRestarted = 0x16;

bool IsRestartableAdapter(DeviceSet& devices, DWORD index, const GUID& classGuid, bool& stop) {
  ULONG status = 0, problem = 0;
  if (!devices.NodeStatus(index, status, problem)) {
    stop = true;
    return false;
  }
  return !(status & DN_NO_SHOW_IN_DM) && !IsClassHidden(classGuid) && !(problem & kProblemBitsNotRestarted);
}

}  // namespace

bool FixDNSError(TFixObject&) {
  RunHiddenAndWait(L"ipconfig/flushdns");
  std::unique_ptr<DeviceSet> devices = CurrentDeviceInstaller().PresentDevices();
  if (!devices) return false;
  GUID classGuid;
  for (DWORD index = 0; devices->DeviceClass(index, classGuid); ++index) {
    std::wstring className;
    if (!devices->ClassName(classGuid, className)) break;
    if (!EqualsNoCase(className, L"Net")) continue;
    bool stop = false;
    const bool restart = IsRestartableAdapter(*devices, index, classGuid, stop);
    if (stop) break;
    if (restart) {
      SetDeviceState(index, DICS_DISABLE);
      SetDeviceState(index, DICS_ENABLE);
    }
  }
  return true;
}

bool FixTaskMgrDisabled(TFixObject&) { return RegDeleteValueIn(HKEY_CURRENT_USER, kSystemPolicies, L"DisableTaskMgr"); }

bool FixRegeditDisabled(TFixObject&) {
  return RegDeleteValueIn(HKEY_CURRENT_USER, kSystemPolicies, L"DisableRegistryTools");
}

bool FixUpdateError(TFixObject&) {
  ControlServiceAndWait(L"wuauserv", ServiceAction::Stop, 1000);
  ForceDeleteFile(ExpandNamedFolders(L"%windir%\\SoftwareDistribution\\DataStore\\DataStore.edb"));
  DeleteFilesInTree(ExpandNamedFolders(L"%windir%\\SoftwareDistribution\\Download"));
  const std::wstring script = ExpandEnv(L"%temp%\\updatefix.bat");
  if (!RemoveStaleFile(script)) return false;
  // Held open without write sharing until the command processor has finished with it.
  HeldFile held(script, UpdateFixScriptBytes());
  if (!held.Held()) return false;
  RunHiddenAndWait(script);
  return true;
}

}  // namespace omk
