#include "repair/DeviceInstaller.h"

#include <setupapi.h>
#include <cfgmgr32.h>

#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

class SystemDeviceSet : public DeviceSet {
 public:
  explicit SystemDeviceSet(HDEVINFO set) : set_(set) {}
  ~SystemDeviceSet() override { SetupDiDestroyDeviceInfoList(set_); }

  bool DeviceClass(DWORD index, GUID& classGuid) override {
    SP_DEVINFO_DATA device;
    if (!Device(index, device)) return false;
    classGuid = device.ClassGuid;
    return true;
  }

  bool ClassName(const GUID& classGuid, std::wstring& name) override {
    std::vector<wchar_t> buffer(255);
    DWORD required = 0;
    // 255 characters are tried first; a longer name is read again into a buffer of the size the
    // first call reported.
    if (!SetupDiClassNameFromGuidW(&classGuid, buffer.data(), static_cast<DWORD>(buffer.size()), &required)) {
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || required == 0) return false;
      buffer.assign(required, L'\0');
      if (!SetupDiClassNameFromGuidW(&classGuid, buffer.data(), required, nullptr)) return false;
    }
    name = buffer.data();
    return true;
  }

  bool NodeStatus(DWORD index, ULONG& status, ULONG& problem) override {
    SP_DEVINFO_DATA device;
    if (!Device(index, device)) return false;
    return CM_Get_DevNode_Status(&status, &problem, device.DevInst, 0) == CR_SUCCESS;
  }

  bool ChangeState(DWORD index, DWORD state) override {
    SP_DEVINFO_DATA device;
    if (!Device(index, device)) return false;
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = state;
    // The change applies in all hardware profiles, so HwProfile plays no part.
    params.Scope = DICS_FLAG_GLOBAL;
    params.HwProfile = 0;
    if (!SetupDiSetClassInstallParamsW(set_, &device, &params.ClassInstallHeader, sizeof(params))) return false;
    return SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set_, &device) != FALSE;
  }

  bool InstanceId(DWORD index, std::wstring& id) override {
    SP_DEVINFO_DATA device;
    if (!Device(index, device)) return false;
    DWORD required = 0;
    // The first call only asks for the length, NUL included; a length of zero means the device
    // cannot be asked.
    SetupDiGetDeviceInstanceIdW(set_, &device, nullptr, 0, &required);
    if (required == 0) return false;
    std::vector<wchar_t> buffer(required);
    if (!SetupDiGetDeviceInstanceIdW(set_, &device, buffer.data(), required, nullptr)) return false;
    id = buffer.data();
    return true;
  }

 private:
  bool Device(DWORD index, SP_DEVINFO_DATA& device) {
    // cbSize must be set before enumeration, or SetupDiEnumDeviceInfo rejects the structure.
    device = SP_DEVINFO_DATA{};
    device.cbSize = sizeof(device);
    return SetupDiEnumDeviceInfo(set_, index, &device) != FALSE;
  }

  HDEVINFO set_;
};

class SystemDeviceInstaller : public DeviceInstaller {
 public:
  std::unique_ptr<DeviceSet> PresentDevices() override {
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<SystemDeviceSet>(set);
  }

  bool IsClassHidden(const GUID& classGuid) override {
    HKEY opened = SetupDiOpenClassRegKey(&classGuid, KEY_READ);
    if (opened == INVALID_HANDLE_VALUE || !opened) return false;  // a key that cannot be opened: not hidden
    UniqueRegKey key(opened);
    // Only the value's presence is checked; its data is not read.
    return RegQueryValueExW(key.Get(), L"NoDisplayClass", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }

  // Answers the opposite of IsWin64().
  bool CanChangeState() override { return !IsWin64(); }
};

DeviceInstaller*& Replacement() {
  static DeviceInstaller* installer = nullptr;
  return installer;
}

}  // namespace

DeviceInstaller& CurrentDeviceInstaller() {
  static SystemDeviceInstaller system;
  return Replacement() ? *Replacement() : system;
}

void SetDeviceInstallerForTest(DeviceInstaller* installer) { Replacement() = installer; }

bool SetDeviceState(DWORD index, DWORD state) {
  std::unique_ptr<DeviceSet> devices = CurrentDeviceInstaller().PresentDevices();
  GUID classGuid;
  // DeviceClass serves only to check that the index names a present device before the cursor
  // changes.
  if (!devices || !devices->DeviceClass(index, classGuid)) return false;
  // The wait cursor goes back whether or not the change worked.
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool changed = devices->ChangeState(index, state);
  SetCursor(previous);
  return changed;
}

bool IsClassHidden(const GUID& classGuid) { return CurrentDeviceInstaller().IsClassHidden(classGuid); }

}  // namespace omk
