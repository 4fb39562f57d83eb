#pragma once
// A service program of one service, in the form the Windows service control
// manager expects:
//  - "/install" and "/uninstall" (with "/silent") register and remove it;
//  - started by the service control manager, the program's main thread keeps
//    a message loop (timers and worker completions run there), a dispatcher
//    thread talks to the service control manager, and the service's execute
//    handler runs on a service thread of its own;
//  - started any other way, it tells the user how to use it and ends.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace omk {

struct ServiceDefinition {
  std::wstring name;
  std::wstring display_name;
  DWORD start_type = SERVICE_AUTO_START;
  std::vector<std::wstring> dependencies;
};

// What the execute handler sees of its service. Thread-safe.
class ServiceControl {
 public:
  virtual ~ServiceControl() = default;
  // Waits up to ms milliseconds for a stop; true when the service is to end.
  virtual bool WaitForStop(DWORD ms) = 0;
  virtual bool StopRequested() const = 0;
  // Reports the pending stop and tells the service thread to end.
  virtual void RequestStop() = 0;
  // The arguments given to the service's start (not the program's).
  virtual const std::vector<std::wstring>& StartArguments() const = 0;
};

class ServiceApplication {
 public:
  using ExecuteHandler = std::function<void(ServiceControl&)>;

  ServiceApplication(ServiceDefinition definition, ExecuteHandler execute);

  // The program's whole life; args are the program's arguments without its
  // name. Answers the process exit code.
  int Run(const std::vector<std::wstring>& args);

  // Registers the service for the given program path (quoted in the
  // configuration). An existing service of that name is brought up to date.
  static bool Install(const ServiceDefinition& definition, const std::wstring& program_path,
                      std::wstring* error);
  // Stops the service when it runs, then removes it.
  static bool Uninstall(const ServiceDefinition& definition, std::wstring* error);

 private:
  int RunUnderServiceManager();
  static void WINAPI ServiceMain(DWORD argc, wchar_t** argv);
  static DWORD WINAPI DispatcherThread(void* self);

  ServiceDefinition definition_;
  ExecuteHandler execute_;
};

}  // namespace omk
