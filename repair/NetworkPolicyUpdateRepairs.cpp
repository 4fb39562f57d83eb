// The network, policy and update repairs: flushing name resolution and
// restarting the network adapters, removing the per-user policies that
// disable the Task Manager and the registry editor, and resetting the
// Windows Update components.
#include <windows.h>
#include <setupapi.h>
#include <cfgmgr32.h>

#include <string>
#include <vector>

#include "repair/DeviceInstaller.h"
#include "repair/NetworkAdapterSwitch.h"
#include "platform/DiagnosticLog.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "repair/FixRoutines.h"
#include "platform/win/HeldFile.h"
#include "platform/win/NativeSystemFolder.h"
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

// Services that keep files under SoftwareDistribution open: besides the update
// service itself, the update orchestrator and delivery optimisation of
// Windows 10 and 11, the transfer service and the cryptographic service. Where
// a service does not exist, stopping it does nothing.
const wchar_t* const kUpdateStoreHolders[] = {L"UsoSvc", L"DoSvc", L"BITS", L"cryptsvc"};
constexpr DWORD kServiceStopLimitMs = 10000;

// The file system's identity of a folder, so that a rename can be recognised
// by the identity showing up under the new name.
bool FolderIdentity(const std::wstring& path, ULONGLONG& identity) {
  UniqueHandle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!folder || !GetFileInformationByHandle(folder.Get(), &info)) return false;
  identity = (static_cast<ULONGLONG>(info.dwVolumeSerialNumber) << 32) ^
             ((static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
  return true;
}

// Stops the services that hold the update store; the names of those that were
// running, to be started again afterwards.
std::vector<std::wstring> StopUpdateStoreHolders() {
  std::vector<std::wstring> stopped;
  for (const wchar_t* name : kUpdateStoreHolders) {
    if (ServiceState(name) != SERVICE_RUNNING) continue;
    if (ControlServiceAndWait(name, ServiceAction::Stop, kServiceStopLimitMs)) stopped.push_back(name);
  }
  return stopped;
}

// Switches the adapter off and on again: through the device installer where
// this process may change device states, through WMI (by the adapter's device
// instance) where it may not. Not switched on again when it could not be
// switched off. True when both worked.
bool RestartAdapter(DeviceInstaller& installer, DeviceSet& devices, DWORD index) {
  if (installer.CanChangeState()) return SetDeviceState(index, DICS_DISABLE) && SetDeviceState(index, DICS_ENABLE);
  std::wstring instance;
  if (!devices.InstanceId(index, instance)) return false;
  NetworkAdapterSwitch& adapters = CurrentNetworkAdapterSwitch();
  if (!adapters.SetEnabled(instance, false)) return false;
  if (adapters.SetEnabled(instance, true)) return true;
  LogDiagnostic(L"FixDNSError", L"adapter " + instance + L" was switched off and could not be switched on again");
  return false;
}

}  // namespace

// Fails when the flush tool did not run, or when no adapter could be
// restarted (none found counts too: web pages still do not open).
bool FixDNSError(TFixObject&) {
  // With a blank: started directly, not through the command processor,
  // "ipconfig/flushdns" names a file "flushdns" in a folder "ipconfig".
  const bool flushed = RunHiddenAndWait(NativeToolCommand(L"ipconfig.exe", L"/flushdns")) != kToolFailed;
  DeviceInstaller& installer = CurrentDeviceInstaller();
  std::unique_ptr<DeviceSet> devices = installer.PresentDevices();
  if (!devices) return false;
  int restarted = 0;
  GUID classGuid;
  for (DWORD index = 0; devices->DeviceClass(index, classGuid); ++index) {
    std::wstring className;
    if (!devices->ClassName(classGuid, className)) break;
    if (!EqualsNoCase(className, L"Net")) continue;
    bool stop = false;
    const bool restart = IsRestartableAdapter(*devices, index, classGuid, stop);
    if (stop) break;
    if (restart && RestartAdapter(installer, *devices, index)) ++restarted;
  }
  if (restarted == 0) LogDiagnostic(L"FixDNSError", L"no network adapter was restarted");
  return flushed && restarted > 0;
}

bool FixTaskMgrDisabled(TFixObject&) { return RegDeleteValueIn(HKEY_CURRENT_USER, kSystemPolicies, L"DisableTaskMgr"); }

bool FixRegeditDisabled(TFixObject&) {
  return RegDeleteValueIn(HKEY_CURRENT_USER, kSystemPolicies, L"DisableRegistryTools");
}

// The batch file renames SoftwareDistribution to SoftwareDistribution.old; the
// repair has failed when a store that existed did not move there (a service
// still held it, or the old backup could not be removed).
bool FixUpdateError(TFixObject&) {
  ControlServiceAndWait(L"wuauserv", ServiceAction::Stop, 1000);
  const std::vector<std::wstring> stopped = StopUpdateStoreHolders();
  const std::wstring store = ExpandNamedFolders(L"%windir%\\SoftwareDistribution");
  ForceDeleteFile(store + L"\\DataStore\\DataStore.edb");
  DeleteFilesInTree(store + L"\\Download");
  ULONGLONG storeIdentity = 0;
  const bool storeExists = FolderIdentity(store, storeIdentity);
  const std::wstring script = ExpandEnv(L"%temp%\\updatefix.bat");
  if (!RemoveStaleFile(script)) return false;
  bool scriptEnded = true;
  {
    // Held open without write sharing until the command processor has finished with it.
    HeldFile held(script, UpdateFixScriptBytes());
    if (!held.Held()) return false;
    // The native command processor: a 32-bit one on 64-bit Windows would
    // rename and register in the 32-bit system folder instead.
    if (RunHiddenAndWait(BatchFileCommand(script), kUpdateScriptLimitMs) == kToolFailed) scriptEnded = false;
  }
  for (const std::wstring& name : stopped) ControlServiceAndWait(name, ServiceAction::Start, kServiceStopLimitMs);
  if (!scriptEnded) return false;
  if (!storeExists) return true;
  ULONGLONG movedIdentity = 0;
  if (FolderIdentity(store + L".old", movedIdentity) && movedIdentity == storeIdentity) return true;
  LogDiagnostic(L"FixUpdateError", L"SoftwareDistribution was not renamed");
  return false;
}

}  // namespace omk
