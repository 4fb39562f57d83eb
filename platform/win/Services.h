#pragma once
// Services of the local computer, through the service control manager.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace omk {

struct TServiceInfo {
  std::wstring ServiceName, DisplayName, Description, ImagePath, CompanyName, FileVersion;
  uint8_t State = 0;      // 1 stopped ... 4 running ... 7 paused
  uint8_t StartType = 0;  // 2 automatic, 3 manual, 4 disabled
};

enum class ServiceAction { Start, Stop };

// Starts or stops a service and waits, within limitMs, for it to be running or
// stopped. True once the request was made (or was not needed), whether or not
// the state was reached in time; false when the service cannot be reached or
// the request fails.
bool ControlServiceAndWait(const std::wstring& name, ServiceAction action, DWORD limitMs);
// The current state code; 0 when the service cannot be queried.
int ServiceState(const std::wstring& name);
// The start type code; 0 when the service cannot be queried.
int ServiceStartType(const std::wstring& name);
bool ServiceExists(const std::wstring& name);
std::wstring ServiceDescription(const std::wstring& name);
// The program file of the service as a plain path (see NormalizeServiceImagePath).
std::wstring ServiceImagePath(const std::wstring& name);
// One record per Win32 service in any state, in the order Windows lists them.
// False when the services cannot be listed.
bool ListServices(std::vector<TServiceInfo>& services);

constexpr DWORD kNoServiceTypeChange = SERVICE_NO_CHANGE;
// Sets the start type (1 system, 2 automatic, 3 manual, anything else
// disabled), the service type (or kNoServiceTypeChange) and the description,
// with the service database locked where Windows still has such a lock.
bool SetServiceStartType(const std::wstring& name, int startType, const std::wstring& description,
                         DWORD serviceType = kNoServiceTypeChange);
// Automatic start; an empty description keeps the current one.
bool SetServiceAutoStart(const std::wstring& name, const std::wstring& description);
// Creates an own-process, interactive service that runs as the local system
// account. True when it was created.
bool CreateServiceEntry(const std::wstring& programPath, const std::wstring& name, const std::wstring& displayName,
                        DWORD startType);
// Whether a program counts as part of Windows: missing files, the service
// host, files without version information or without any maker named, and
// files of the maker of Windows do.
bool IsMicrosoftFile(const std::wstring& programPath);

}  // namespace omk
