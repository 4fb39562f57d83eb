#include "platform/win/ConsoleTool.h"

#include <memory>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/Processes.h"

namespace omk {
namespace {

// How long the ended tool's processes are given to go away.
constexpr DWORD kEndWaitMs = 5000;

UniqueHandle OpenNullDevice() {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return UniqueHandle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  OPEN_EXISTING, 0, nullptr));
}

// The attribute list that lets the child inherit the null device and no
// other handle of this process.
struct InheritOnly {
  explicit InheritOnly(HANDLE handle) : handle_(handle) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    if (size == 0) return;
    buffer_ = std::make_unique<BYTE[]>(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.get());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    initialised_ = true;
    if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle_, sizeof(handle_), nullptr,
                                  nullptr))
      list_ = list;
  }
  ~InheritOnly() {
    if (initialised_) DeleteProcThreadAttributeList(reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.get()));
  }
  InheritOnly(const InheritOnly&) = delete;
  InheritOnly& operator=(const InheritOnly&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return list_; }

 private:
  HANDLE handle_;
  std::unique_ptr<BYTE[]> buffer_;
  bool initialised_ = false;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

bool CreateSuspended(const std::wstring& commandLine, HANDLE nullDevice, PROCESS_INFORMATION& info) {
  InheritOnly inherit(nullDevice);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = startup.StartupInfo.hStdOutput = startup.StartupInfo.hStdError = nullDevice;
  startup.lpAttributeList = inherit.List();
  DWORD flags = NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE | CREATE_SUSPENDED | CREATE_BREAKAWAY_FROM_JOB;
  if (inherit.List()) flags |= EXTENDED_STARTUPINFO_PRESENT;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                       &startup.StartupInfo, &info))
      return true;
    // A job this program runs in may forbid breaking away; nesting still works.
    if (GetLastError() != ERROR_ACCESS_DENIED) return false;
    flags &= ~static_cast<DWORD>(CREATE_BREAKAWAY_FROM_JOB);
  }
  return false;
}

// Waits for the process until deadline, answering sent messages and painting
// meanwhile; true when it ended.
bool WaitPumping(HANDLE process, ULONGLONG deadline) {
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD rc = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_SENDMESSAGE | QS_PAINT);
    if (rc == WAIT_OBJECT_0) return true;
    if (rc != WAIT_OBJECT_0 + 1) return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    MSG msg;
    // Peeking also delivers the sent messages.
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

// Ends the tool and, through the job, everything it started; waits a little
// for them to be gone.
void EndTool(HANDLE job, bool inJob, HANDLE process) {
  if (inJob) TerminateJobObject(job, ERROR_TIMEOUT);
  TerminateProcess(process, ERROR_TIMEOUT);
  WaitForSingleObject(process, kEndWaitMs);
  const ULONGLONG deadline = GetTickCount64() + kEndWaitMs;
  while (inJob && JobHasProcesses(job) && GetTickCount64() < deadline) Sleep(20);
}

}  // namespace

ConsoleToolRun RunConsoleTool(const std::wstring& commandLine, DWORD limitMs) {
  ConsoleToolRun run;
  // A longer line would be cut by the processes that read it back.
  if (commandLine.empty() || commandLine.size() > kMaxRunCommandLength) return run;
  UniqueHandle nullDevice = OpenNullDevice();
  if (!nullDevice) return run;
  PROCESS_INFORMATION info{};
  if (!CreateSuspended(commandLine, nullDevice.Get(), info)) return run;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  const bool inJob = job && AssignProcessToJobObject(job.Get(), process.Get());
  ResumeThread(thread.Get());
  run.Started = true;
  if (!WaitPumping(process.Get(), GetTickCount64() + limitMs)) {
    run.TimedOut = true;
    EndTool(job.Get(), inJob, process.Get());
    return run;
  }
  GetExitCodeProcess(process.Get(), &run.ExitCode);
  return run;
}

}  // namespace omk
