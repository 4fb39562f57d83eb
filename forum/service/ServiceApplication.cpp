/*
 * Installs or removes the program as a Windows service when switches ask for it, and otherwise
 * runs it under the service manager. The main thread pumps messages while a dispatcher thread
 * blocks in StartServiceCtrlDispatcherW. The manager calls ServiceMain, which registers
 * ControlHandler, builds the RunningService and runs the execute handler on its own thread until
 * it returns. Stop and shutdown controls set the RunningService's stop event, which the handler
 * watches through ServiceControl. The globals carry this state to callbacks that take no context.
 */
#include "forum/service/ServiceApplication.h"

#include <atomic>
#include <memory>

#include "forum/service/ServiceSwitches.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnProcess.h"
#include "platform/win/ErrorText.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

constexpr DWORD kStopWaitMs = 10000;

// "A\0B\0\0" as CreateService wants its dependencies.
std::wstring DependencyList(const std::vector<std::wstring>& names) {
  std::wstring list;
  for (const auto& n : names) {
    list += n;
    list.push_back(L'\0');
  }
  // The final null ends the list: {"A", "B"} gives "A\0B\0\0", and an empty list gives a lone
  // null, read with the string's terminator as no dependencies.
  list.push_back(L'\0');
  return list;
}

// The one running service of this process: its status, its stop event and
// its start arguments.
class RunningService final : public ServiceControl {
 public:
  RunningService(SERVICE_STATUS_HANDLE handle, std::vector<std::wstring> args)
      : handle_(handle), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), args_(std::move(args)) {}

  // Anything but a timeout counts as stopped.
  bool WaitForStop(DWORD ms) override { return WaitForSingleObject(stop_.Get(), ms) != WAIT_TIMEOUT; }
  bool StopRequested() const override { return WaitForSingleObject(stop_.Get(), 0) != WAIT_TIMEOUT; }
  void RequestStop() override {
    // STOP_PENDING is reported before the event is set, so the manager hears of the stop before
    // the handler can end and STOPPED follows.
    Report(SERVICE_STOP_PENDING, 2000);
    SetEvent(stop_.Get());
  }
  const std::vector<std::wstring>& StartArguments() const override { return args_; }

  void Report(DWORD state, DWORD wait_hint = 0) {
    SERVICE_STATUS status = {};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    // Stop is accepted once running; pause and continue never are.
    status.dwControlsAccepted = (state == SERVICE_RUNNING) ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = NO_ERROR;
    // The checkpoint rises with each pending report so the manager sees progress; other states
    // report zero.
    status.dwCheckPoint = (state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING) ? ++checkpoint_ : 0;
    status.dwWaitHint = wait_hint;
    state_ = state;
    SetServiceStatus(handle_, &status);
  }
  DWORD State() const { return state_; }

 private:
  SERVICE_STATUS_HANDLE handle_;
  UniqueHandle stop_;
  std::vector<std::wstring> args_;
  // Report can run on the dispatcher's thread, through the control handler, and on ServiceMain's
  // thread.
  std::atomic<DWORD> checkpoint_{0};
  std::atomic<DWORD> state_{SERVICE_START_PENDING};
};

ServiceApplication* g_application = nullptr;
RunningService* g_running = nullptr;
DWORD g_main_thread_id = 0;

DWORD WINAPI ControlHandler(DWORD control, DWORD, void*, void*) {
  // Null before ServiceMain sets it and after it clears it; controls then are not implemented.
  RunningService* service = g_running;
  if (!service) return ERROR_CALL_NOT_IMPLEMENTED;
  switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
      service->RequestStop();
      return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
      service->Report(service->State());
      return NO_ERROR;
    default:
      return ERROR_CALL_NOT_IMPLEMENTED;
  }
}

struct ServiceThreadArgs {
  ServiceApplication::ExecuteHandler* execute;
  RunningService* service;
};

DWORD WINAPI ServiceThread(void* param) {
  auto* args = static_cast<ServiceThreadArgs*>(param);
  try {
    (*args->execute)(*args->service);
  } catch (...) {
    // The service ends as if stopped; the service manager must not see a crash.
    LogCaughtException(L"service thread");
  }
  return 0;
}

void ShowMessage(const std::wstring& text, const std::wstring& caption, UINT icon) {
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace

ServiceApplication::ServiceApplication(ServiceDefinition definition, ExecuteHandler execute)
    : definition_(std::move(definition)), execute_(std::move(execute)) {}

bool ServiceApplication::Install(const ServiceDefinition& d, const std::wstring& program_path, std::wstring* error) {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE | SC_MANAGER_CONNECT));
  if (!manager) {
    if (error) *error = SystemErrorText(GetLastError());
    return false;
  }
  // Quoted so a path with blanks is read as one program.
  std::wstring command = L"\"" + program_path + L"\"";
  std::wstring dependencies = DependencyList(d.dependencies);
  UniqueServiceHandle service(CreateServiceW(manager.Get(), d.name.c_str(), d.display_name.c_str(),
                                             SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, d.start_type,
                                             SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr,
                                             dependencies.c_str(), nullptr, nullptr));
  if (service) return true;
  DWORD code = GetLastError();
  if (code != ERROR_SERVICE_EXISTS) {
    if (error) *error = SystemErrorText(code);
    return false;
  }
  // Installed before: point it at this program with the current settings.
  UniqueServiceHandle existing(OpenServiceW(manager.Get(), d.name.c_str(), SERVICE_CHANGE_CONFIG));
  if (existing && ChangeServiceConfigW(existing.Get(), SERVICE_WIN32_OWN_PROCESS, d.start_type, SERVICE_ERROR_NORMAL,
                                       command.c_str(), nullptr, nullptr, dependencies.c_str(), nullptr, nullptr,
                                       d.display_name.c_str())) {
    return true;
  }
  if (error) *error = SystemErrorText(GetLastError());
  return false;
}

bool ServiceApplication::Uninstall(const ServiceDefinition& d, std::wstring* error) {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager) {
    if (error) *error = SystemErrorText(GetLastError());
    return false;
  }
  UniqueServiceHandle service(
      OpenServiceW(manager.Get(), d.name.c_str(), DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS));
  if (!service) {
    if (error) *error = SystemErrorText(GetLastError());
    return false;
  }
  SERVICE_STATUS status = {};
  if (ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) {
    // Polls every 100 ms for at most kStopWaitMs, so 100 checks; the service is deleted whether or
    // not it stopped in time.
    for (DWORD waited = 0; waited < kStopWaitMs && status.dwCurrentState != SERVICE_STOPPED; waited += 100) {
      Sleep(100);
      if (!QueryServiceStatus(service.Get(), &status)) break;
    }
  }
  // A service already marked for deletion counts as removed.
  if (!DeleteService(service.Get()) && GetLastError() != ERROR_SERVICE_MARKED_FOR_DELETE) {
    if (error) *error = SystemErrorText(GetLastError());
    return false;
  }
  return true;
}

int ServiceApplication::Run(const std::vector<std::wstring>& args) {
  ServiceSwitches switches = ParseServiceSwitches(args);
  if (switches.install || switches.uninstall) {
    std::wstring error;
    bool ok = switches.install ? Install(definition_, ExecutablePath(), &error) : Uninstall(definition_, &error);
    if (!switches.silent) {
      if (ok) {
        ShowMessage(switches.install ? L"Service installed successfully." : L"Service uninstalled successfully.",
                    definition_.display_name, MB_ICONINFORMATION);
      } else {
        ShowMessage((switches.install ? L"Service failed to install: " : L"Service failed to uninstall: ") + error,
                    definition_.display_name, MB_ICONERROR);
      }
    }
    return ok ? 0 : 1;
  }
  return RunUnderServiceManager();
}

int ServiceApplication::RunUnderServiceManager() {
  g_application = this;
  g_main_thread_id = GetCurrentThreadId();
  // Make sure the main thread has a message queue before anyone posts to it.
  MSG msg;
  // Peeking creates the queue; without it the dispatcher's WM_QUIT could not be posted and
  // GetMessageW would wait forever.
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);

  DWORD dispatch_error = ERROR_SUCCESS;
  // dispatch_error lives on this stack; the thread is joined before it is read.
  UniqueHandle dispatcher(CreateThread(nullptr, 0, DispatcherThread, &dispatch_error, 0, nullptr));
  if (!dispatcher) return 1;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  WaitForSingleObject(dispatcher.Get(), INFINITE);
  // This error means the program was started outside the service manager, so the usage text is
  // shown instead of a failure.
  if (dispatch_error == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT) {
    ShowMessage(L"This program is the service \"" + definition_.display_name +
                    L"\" and is started by Windows.\n\n"
                    L"To register it:\t/install [/silent]\n"
                    L"To remove it:\t/uninstall [/silent]",
                definition_.display_name, MB_ICONINFORMATION);
    return 0;
  }
  return dispatch_error == ERROR_SUCCESS ? 0 : 1;
}

DWORD WINAPI ServiceApplication::DispatcherThread(void* param) {
  auto* dispatch_error = static_cast<DWORD*>(param);
  std::wstring name = g_application->definition_.name;
  // The table needs a writable name, hence the local copy.
  SERVICE_TABLE_ENTRYW table[] = {{name.data(), ServiceMain}, {nullptr, nullptr}};
  // Fails at once when not started by the service manager; the error goes to the waiting main
  // thread.
  if (!StartServiceCtrlDispatcherW(table)) *dispatch_error = GetLastError();
  // Every service of the process has ended: end the main thread's loop.
  PostThreadMessageW(g_main_thread_id, WM_QUIT, 0, 0);
  return 0;
}

void WINAPI ServiceApplication::ServiceMain(DWORD argc, wchar_t** argv) {
  ServiceApplication* app = g_application;
  SERVICE_STATUS_HANDLE handle =
      RegisterServiceCtrlHandlerExW(app->definition_.name.c_str(), ControlHandler, nullptr);
  if (!handle) return;
  std::vector<std::wstring> args;
  // argv[0] is the service name; only the arguments after it are kept.
  for (DWORD i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  auto service = std::make_unique<RunningService>(handle, std::move(args));
  g_running = service.get();
  service->Report(SERVICE_START_PENDING, 3000);

  ServiceThreadArgs thread_args{&app->execute_, service.get()};
  // Created suspended so RUNNING is reported before the handler starts; thread_args lives on this
  // stack and stays valid because the thread is awaited. Without a thread the service goes
  // straight to STOPPED.
  UniqueHandle thread(CreateThread(nullptr, 0, ServiceThread, &thread_args, CREATE_SUSPENDED, nullptr));
  if (thread) {
    service->Report(SERVICE_RUNNING);
    ResumeThread(thread.Get());
    WaitForSingleObject(thread.Get(), INFINITE);
  }
  // Cleared before the final report so controls arriving afterwards find no service; the
  // RunningService is freed when ServiceMain returns.
  g_running = nullptr;
  service->Report(SERVICE_STOPPED);
}

}  // namespace omk
