#pragma once
// The device installer calls the network repair needs, behind an interface:
// Wine has no network adapters and only placeholders for changing a device's
// state (calling one ends the process), so tests use a stand-in.
#include <windows.h>

#include <memory>
#include <string>

namespace omk {

// One list of all present devices of all classes.
class DeviceSet {
 public:
  virtual ~DeviceSet() = default;
  // The class identifier of the device at index; false when there are no more devices.
  virtual bool DeviceClass(DWORD index, GUID& classGuid) = 0;
  // The name of a setup class ("Net" ...); false when it cannot be had.
  virtual bool ClassName(const GUID& classGuid, std::wstring& name) = 0;
  // The device node's status flags and problem number.
  virtual bool NodeStatus(DWORD index, ULONG& status, ULONG& problem) = 0;
  // A property change of the device at index to state (DICS_ENABLE, DICS_DISABLE).
  virtual bool ChangeState(DWORD index, DWORD state) = 0;
  // The device's Plug and Play instance identifier ("PCI\VEN_...\...").
  virtual bool InstanceId(DWORD index, std::wstring& id) = 0;
};

class DeviceInstaller {
 public:
  virtual ~DeviceInstaller() = default;
  // A fresh list of all present devices; null when it cannot be had.
  virtual std::unique_ptr<DeviceSet> PresentDevices() = 0;
  // Whether the class has "NoDisplayClass" in its registry key.
  virtual bool IsClassHidden(const GUID& classGuid) = 0;
  // Whether this process may change a device's state: not a 32-bit process
  // on 64-bit Windows, which the device installer refuses (ERROR_IN_WOW64).
  virtual bool CanChangeState() = 0;
};

// The system's device installer, or the stand-in a test set.
DeviceInstaller& CurrentDeviceInstaller();
// null restores the system's. The stand-in is kept, not owned.
void SetDeviceInstallerForTest(DeviceInstaller* installer);

// Disables (DICS_DISABLE) or enables (DICS_ENABLE) the device at index of a
// fresh device list; false when it is not there or the change fails.
bool SetDeviceState(DWORD index, DWORD state);
bool IsClassHidden(const GUID& classGuid);

}  // namespace omk
