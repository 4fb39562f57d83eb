// Measures the reply-check service while it waits between polls: working set
// and processor time over a quiet interval, next to a minimal program that
// only sleeps (this program started with "/idle"), measured the same way in
// the same run.
//
//   wine service_idle_bench.exe <OrvelMendkitChcker.exe> [seconds]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

// Figures for one process over one interval: the working set at the interval's end, and the
// processor time used during it.
struct Usage {
  SIZE_T working_set = 0;
  double cpu_ms = 0;
};

// Returns kernel plus user time since the process started, in milliseconds, or 0 when the times
// cannot be read.
double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  // FILETIME counts 100-nanosecond units, so the joined 64-bit value divided by 10,000 gives
  // milliseconds: 25,000,000 units make 2,500 ms.
  auto ms = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10000.0; };
  return ms(kernel) + ms(user);
}

// Sleeps for the whole interval and returns the processor time used across it. The working set is
// sampled once, at the end, not averaged.
Usage Measure(HANDLE process, DWORD seconds) {
  double before = CpuMs(process);
  Sleep(seconds * 1000);
  Usage u;
  u.cpu_ms = CpuMs(process) - before;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  if (GetProcessMemoryInfo(process, &counters, sizeof(counters))) u.working_set = counters.WorkingSetSize;
  return u;
}

// The file names of the libraries a process has loaded, joined by blanks.
std::wstring LoadedLibraries(HANDLE process) {
  // Holds at most 256 handles; if more libraries are loaded, only the first 256 are listed.
  HMODULE modules[256] = {};
  DWORD needed = 0;
  if (!EnumProcessModules(process, modules, sizeof(modules), &needed)) return L"(unknown)";
  std::wstring names;
  // needed is in bytes, so dividing by the handle size gives the count; the second bound keeps the
  // index inside the array.
  for (DWORD i = 1; i < needed / sizeof(HMODULE) && i < 256; ++i) {  // the first is the program
    wchar_t name[MAX_PATH] = {};
    if (GetModuleBaseNameW(process, modules[i], name, MAX_PATH)) names += std::wstring(names.empty() ? L"" : L" ") + name;
  }
  return names;
}

// Starts a second copy of this program with /idle, which wmain turns into an endless sleep. Only
// the process handle is kept, for measuring and ending it.
HANDLE StartIdleBaseline() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" /idle";
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  // command.data() is passed because CreateProcessW needs a writable command-line buffer.
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

// Starts the installed service with one start argument, waits until it reports running, and opens
// its process for the time and memory queries.
HANDLE StartService(SC_HANDLE service) {
  const wchar_t* args[] = {L"/interval=60000"};
  if (!StartServiceW(service, 1, args)) return nullptr;
  SERVICE_STATUS_PROCESS status = {};
  DWORD needed = 0;
  // Tries up to 200 times, 50 ms apart, which is about 10 seconds. If the service never reports
  // running, the last status read still supplies the process id.
  for (int i = 0; i < 200; ++i) {
    if (QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                             &needed) &&
        status.dwCurrentState == SERVICE_RUNNING)
      break;
    Sleep(50);
  }
  return OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, status.dwProcessId);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // With /idle this process is the baseline: it only sleeps until it is ended.
  if (argc > 1 && std::wstring(argv[1]) == L"/idle") {
    Sleep(INFINITE);
    return 0;
  }
  if (argc < 2) {
    fwprintf(stderr, L"usage: service_idle_bench <OrvelMendkitChcker.exe> [seconds]\n");
    return 2;
  }
  // _wtoi gives 0 for a non-number, which measures an interval of zero length.
  DWORD seconds = argc > 2 ? static_cast<DWORD>(_wtoi(argv[2])) : 10;
  std::wstring install = L"\"" + std::wstring(argv[1]) + L"\" /install /silent";
  // The command processor behind _wsystem strips the first and last quote when a line starts with
  // one, so the extra outer pair keeps the quotes around the program path.
  _wsystem((L"\"" + install + L"\"").c_str());

  // A data folder without questions: the service waits on its poll timer.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring data = std::wstring(temp) + L"omk idle bench\\";
  // An existing folder is reused; the call's failure in that case is harmless.
  CreateDirectoryW(data.c_str(), nullptr);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvelsoft\\OrvelMendkit", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    // The size counts the terminating null, so a 30-character path is written as 31 wide
    // characters, or 62 bytes.
    RegSetValueExW(key, L"Data Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE service = OpenServiceW(manager, L"OrvelMendkitTip", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
  HANDLE service_process = service ? StartService(service) : nullptr;
  HANDLE baseline = StartIdleBaseline();
  if (!service_process || !baseline) {
    fwprintf(stderr, L"could not start the service or the baseline\n");
    return 1;
  }
  Sleep(1000);  // let both settle after start
  // The two processes are measured one after the other, each for the full interval, so the run
  // takes twice the seconds given.
  Usage base = Measure(baseline, seconds);
  Usage idle = Measure(service_process, seconds);

  wprintf(L"idle over %lu s        working set    cpu\n", seconds);
  wprintf(L"minimal program   %10.1f KB %7.1f ms\n", base.working_set / 1024.0, base.cpu_ms);
  wprintf(L"reply-check svc   %10.1f KB %7.1f ms\n", idle.working_set / 1024.0, idle.cpu_ms);
  // The ratio is 0 when the baseline's working set could not be read.
  wprintf(L"ratio (working set) %.2f\n", base.working_set ? double(idle.working_set) / base.working_set : 0.0);
  wprintf(L"libraries of the minimal program: %ls\n", LoadedLibraries(baseline).c_str());
  wprintf(L"libraries of the service: %ls\n", LoadedLibraries(service_process).c_str());

  // The baseline would sleep forever, so it is ended. The service is asked to stop and given 1.5
  // seconds before it is uninstalled.
  TerminateProcess(baseline, 0);
  SERVICE_STATUS status = {};
  ControlService(service, SERVICE_CONTROL_STOP, &status);
  Sleep(1500);
  // Uses the same outer quoting as the install command, written out in one string.
  std::wstring uninstall = L"\"\"" + std::wstring(argv[1]) + L"\" /uninstall /silent\"";
  _wsystem(uninstall.c_str());
  return 0;
}
