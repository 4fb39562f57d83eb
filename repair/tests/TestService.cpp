// A minimal service for the service-helper tests: it runs until it is asked
// to stop.
#include <windows.h>

namespace {

// Main sets both handles and Handler reads them; the service control manager calls Handler on a
// thread other than the one blocked in Main.
SERVICE_STATUS_HANDLE g_status = nullptr;
HANDLE g_stop = nullptr;

void Report(DWORD state) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  // Stop is offered only in the running state, so the pending and stopped reports accept no
  // controls.
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  SetServiceStatus(g_status, &status);
}

DWORD WINAPI Handler(DWORD control, DWORD, void*, void*) {
  if (control == SERVICE_CONTROL_STOP) {
    Report(SERVICE_STOP_PENDING);
    SetEvent(g_stop);
  }
  return NO_ERROR;
}

void WINAPI Main(DWORD, LPWSTR*) {
  g_status = RegisterServiceCtrlHandlerExW(L"", Handler, nullptr);
  if (!g_status) return;
  // A manual-reset event stays signalled once the stop control has set it.
  g_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Report(SERVICE_RUNNING);
  WaitForSingleObject(g_stop, INFINITE);
  Report(SERVICE_STOPPED);
}

}  // namespace

int main() {
  wchar_t name[] = L"";
  SERVICE_TABLE_ENTRYW table[] = {{name, Main}, {nullptr, nullptr}};
  // Blocks until the service has stopped; the exit code is 1 only when the dispatcher could not be
  // started.
  return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
