/*
 * Service queries and changes through the service control manager. Each call opens a manager
 * handle and, where needed, a service handle, and UniqueServiceHandle closes both on return.
 * Configuration reads use two calls: one that reports the needed size and one that fills a buffer
 * of that size. ListServices enumerates the services in batches and calls the by-name queries for
 * each entry, so one listing opens every service several times.
 */
#include "platform/win/Services.h"

#include <memory>

#include "platform/win/Handles.h"
#include "platform/CommandPath.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FileVersionInfo.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/TextCase.h"

namespace omk {
namespace {

UniqueServiceHandle OpenManager(DWORD rights) { return UniqueServiceHandle(OpenSCManagerW(nullptr, nullptr, rights)); }

UniqueServiceHandle OpenServiceByName(const std::wstring& name, DWORD rights) {
  // The manager needs only the connect right here; the service's own rights come from the caller.
  UniqueServiceHandle manager = OpenManager(SC_MANAGER_CONNECT);
  if (!manager) return {};
  return UniqueServiceHandle(::OpenServiceW(manager.Get(), name.c_str(), rights));
}

bool QueryState(SC_HANDLE service, DWORD& state) {
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service, &status)) return false;
  state = status.dwCurrentState;
  return true;
}

// The service's configuration in a buffer of the size Windows asks for.
std::unique_ptr<BYTE[]> QueryConfig(SC_HANDLE service) {
  DWORD needed = 0;
  // This call has no buffer and only reports the needed size; a size of 0 means the service could
  // not be queried at all.
  QueryServiceConfigW(service, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  auto buffer = std::make_unique<BYTE[]>(needed);
  if (!QueryServiceConfigW(service, reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.get()), needed, &needed))
    return nullptr;
  return buffer;
}

// Company name and file version of a service's program; a service-host path
// that is not found is looked up as the host program itself.
void ReadProgramVersion(const std::wstring& imagePath, TServiceInfo& info) {
  std::wstring path = imagePath;
  const size_t host = FoldCase(path).find(L"svchost");
  // The length of "svchost" is 7. For example, "C:\Windows\system32\svchost -k netsvcs" is not a
  // file, so it becomes "C:\Windows\system32\svchost.exe".
  if (host != std::wstring::npos && !FileExistsEx(path)) path = path.substr(0, host + 7) + L".exe";
  TFileInfo version;
  if (ReadFileVersionInfo(path, version)) {
    info.CompanyName = version.CompanyName;
    info.FileVersion = version.FileVersion;
  }
}

}  // namespace

bool ControlServiceAndWait(const std::wstring& name, ServiceAction action, DWORD limitMs) {
  UniqueServiceHandle manager = OpenManager(SC_MANAGER_ENUMERATE_SERVICE);
  if (!manager) return false;
  UniqueServiceHandle service(::OpenServiceW(manager.Get(), name.c_str(), SERVICE_ALL_ACCESS));
  if (!service) return false;
  DWORD state = 0;
  if (!QueryState(service.Get(), state)) return false;
  if (action == ServiceAction::Start) {
    // A start is only requested from the stopped state; a service that is starting up is just
    // waited for.
    if (state == SERVICE_STOPPED && !StartServiceW(service.Get(), 0, nullptr)) return false;
    // The state is polled every 100 ms for limitMs / 100 rounds. For example, 2500 ms gives 25
    // polls, and under 100 ms there is no wait at all. A failed poll ends the wait, but the call
    // still returns true.
    for (DWORD round = 0; round < limitMs / 100 && state != SERVICE_RUNNING; ++round) {
      Sleep(100);
      if (!QueryState(service.Get(), state)) break;
    }
  } else {
    SERVICE_STATUS status{};
    if (state == SERVICE_RUNNING && !ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) return false;
    // Stopping is polled once a second. For example, 5000 ms gives 5 polls, and under 1000 ms
    // there is no wait.
    for (DWORD round = 0; round < limitMs / 1000 && state != SERVICE_STOPPED; ++round) {
      Sleep(1000);
      if (!QueryState(service.Get(), state)) break;
    }
  }
  return true;
}

int ServiceState(const std::wstring& name) {
  UniqueServiceHandle service = OpenServiceByName(name, SERVICE_QUERY_STATUS);
  DWORD state = 0;
  // Service state codes start at 1, so 0 cannot be mistaken for a real state.
  if (!service || !QueryState(service.Get(), state)) return 0;
  return static_cast<int>(state);
}

int ServiceStartType(const std::wstring& name) {
  UniqueServiceHandle service = OpenServiceByName(name, SERVICE_QUERY_CONFIG);
  if (!service) return 0;
  auto config = QueryConfig(service.Get());
  if (!config) return 0;
  return static_cast<int>(reinterpret_cast<QUERY_SERVICE_CONFIGW*>(config.get())->dwStartType);
}

bool ServiceExists(const std::wstring& name) { return static_cast<bool>(OpenServiceByName(name, SERVICE_QUERY_CONFIG)); }

std::wstring ServiceDescription(const std::wstring& name) {
  UniqueServiceHandle service = OpenServiceByName(name, SERVICE_QUERY_CONFIG);
  if (!service) return {};
  DWORD needed = 0;
  QueryServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, nullptr, 0, &needed);
  // A reported size smaller than the structure means the size query itself failed.
  if (needed < sizeof(SERVICE_DESCRIPTIONW)) return {};
  auto buffer = std::make_unique<BYTE[]>(needed);
  if (!QueryServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, buffer.get(), needed, &needed)) return {};
  const wchar_t* text = reinterpret_cast<SERVICE_DESCRIPTIONW*>(buffer.get())->lpDescription;
  // A service without a description gives a null text pointer.
  return text ? std::wstring(text) : std::wstring();
}

std::wstring ServiceImagePath(const std::wstring& name) {
  UniqueServiceHandle service = OpenServiceByName(name, SERVICE_QUERY_CONFIG);
  if (!service) return {};
  auto config = QueryConfig(service.Get());
  if (!config) return {};
  const wchar_t* recorded = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(config.get())->lpBinaryPathName;
  if (!recorded) return {};
  std::wstring path =
      NormalizeServiceImagePath(recorded, WindowsFolder(), ExpandEnv(L"%SystemRoot%"), ExpandEnv(L"%WinDir%"));
  // Paths written as "%SystemRoot%\..." name a real file only once expanded.
  if (path.find(L'%') != std::wstring::npos) path = ExpandEnv(path);
  return path;
}

bool ListServices(std::vector<TServiceInfo>& services) {
  UniqueServiceHandle manager = OpenManager(SC_MANAGER_ENUMERATE_SERVICE);
  if (!manager) return false;
  DWORD resume = 0;
  for (;;) {
    DWORD needed = 0, count = 0;
    // Clearing the last error means only this call can set ERROR_MORE_DATA.
    SetLastError(ERROR_SUCCESS);
    EnumServicesStatusW(manager.Get(), SERVICE_WIN32, SERVICE_STATE_ALL, nullptr, 0, &needed, &count, &resume);
    // Any result other than ERROR_MORE_DATA from the size query ends the listing with true,
    // keeping the records already added.
    if (GetLastError() != ERROR_MORE_DATA || needed == 0) return true;
    auto buffer = std::make_unique<BYTE[]>(needed);
    auto* entries = reinterpret_cast<ENUM_SERVICE_STATUSW*>(buffer.get());
    BOOL done = EnumServicesStatusW(manager.Get(), SERVICE_WIN32, SERVICE_STATE_ALL, entries, needed, &needed,
                                    &count, &resume);
    // ERROR_MORE_DATA here means another batch follows; resume carries the position into the next
    // round.
    if (!done && GetLastError() != ERROR_MORE_DATA) return false;
    for (DWORD i = 0; i < count; ++i) {
      TServiceInfo info;
      info.ServiceName = entries[i].lpServiceName ? entries[i].lpServiceName : L"";
      info.DisplayName = entries[i].lpDisplayName ? entries[i].lpDisplayName : L"";
      // Each of these lookups opens the service again by name. A lookup that fails leaves its
      // field empty or 0.
      info.Description = ServiceDescription(info.ServiceName);
      info.ImagePath = ServiceImagePath(info.ServiceName);
      ReadProgramVersion(info.ImagePath, info);
      info.StartType = static_cast<uint8_t>(ServiceStartType(info.ServiceName));
      info.State = static_cast<uint8_t>(ServiceState(info.ServiceName));
      services.push_back(std::move(info));
    }
    if (done) return true;
  }
}

bool SetServiceStartType(const std::wstring& name, int startType, const std::wstring& description,
                         DWORD serviceType) {
  UniqueServiceHandle manager = OpenManager(SC_MANAGER_ALL_ACCESS);
  if (!manager) return false;
  SC_LOCK lock = LockServiceDatabase(manager.Get());
  // When another program holds the lock, the change goes ahead without it, and lock stays null.
  if (!lock) {
    if (GetLastError() != ERROR_SERVICE_DATABASE_LOCKED) return false;
    // Someone else holds the lock; ask who, for information only, and go on.
    DWORD needed = 0;
    QueryServiceLockStatusW(manager.Get(), nullptr, 0, &needed);
  }
  // Codes other than 1, 2 and 3, for example 0 or 4, map to disabled.
  DWORD start = SERVICE_DISABLED;
  if (startType == 1) start = SERVICE_SYSTEM_START;
  if (startType == 2) start = SERVICE_AUTO_START;
  if (startType == 3) start = SERVICE_DEMAND_START;
  bool ok = false;
  {
    UniqueServiceHandle service(::OpenServiceW(manager.Get(), name.c_str(), SERVICE_CHANGE_CONFIG));
    if (service && ChangeServiceConfigW(service.Get(), serviceType, start, SERVICE_NO_CHANGE, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr)) {
      SERVICE_DESCRIPTIONW text{};
      // The structure takes a writable pointer, so a local copy of the text is passed.
      std::wstring copy = description;
      text.lpDescription = copy.data();
      // The start type is already changed when the description update fails, yet the result is
      // false.
      ok = ChangeServiceConfig2W(service.Get(), SERVICE_CONFIG_DESCRIPTION, &text) != FALSE;
    }
  }
  // The lock is released only when this call acquired it.
  if (lock) UnlockServiceDatabase(lock);
  return ok;
}

bool SetServiceAutoStart(const std::wstring& name, const std::wstring& description) {
  // SetServiceStartType always writes a description, so an empty one is replaced by the current
  // text to avoid clearing it.
  const std::wstring text = description.empty() ? ServiceDescription(name) : description;
  return SetServiceStartType(name, 2, text, kNoServiceTypeChange);
}

bool CreateServiceEntry(const std::wstring& programPath, const std::wstring& name, const std::wstring& displayName,
                        DWORD startType) {
  UniqueServiceHandle manager = OpenManager(SC_MANAGER_CREATE_SERVICE);
  if (!manager) return false;
  // Unquoted, a path with blanks would let Windows try "C:\Program.exe" first.
  std::wstring binary = programPath;
  // A path that already starts with a quote is left as it is.
  if (binary.find(L' ') != std::wstring::npos && binary.front() != L'"') binary = L"\"" + binary + L"\"";
  UniqueServiceHandle service(CreateServiceW(manager.Get(), name.c_str(), displayName.c_str(), SERVICE_ALL_ACCESS,
                                             SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS, startType,
                                             SERVICE_ERROR_NORMAL, binary.c_str(), nullptr, nullptr, nullptr,
                                             nullptr, nullptr));
  return static_cast<bool>(service);
}

bool IsMicrosoftFile(const std::wstring& programPath) {
  // A missing file, the service host and a file without version information all count before any
  // version is checked.
  if (!FileExistsEx(programPath)) return true;
  if (FoldCase(programPath).find(L"svchost") != std::wstring::npos) return true;
  TFileInfo info;
  if (!ReadFileVersionInfo(programPath, info)) return true;
  return VersionInfoCountsAsMicrosoft(info);
}

}  // namespace omk
