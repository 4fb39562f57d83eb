#include "platform/win/WaitProcessTree.h"

#include <windows.h>

#include "platform/win/Handles.h"
#include "platform/win/Processes.h"

namespace omk {

bool TwaitProcessTree::RunAndWaitTree(const std::wstring& commandLine) {
  commandLine_ = commandLine;
  UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  std::wstring buffer = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // Breaking away lets the new process leave a job this program runs in; a
  // job that forbids that still allows nesting (Windows 8 and later).
  BOOL created = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE,
                                CREATE_SUSPENDED | CREATE_BREAKAWAY_FROM_JOB, nullptr, nullptr, &startup, &info);
  if (!created && GetLastError() == ERROR_ACCESS_DENIED) {
    buffer = commandLine;
    created = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &info);
  }
  if (!created) return false;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  const bool inJob = job && AssignProcessToJobObject(job.Get(), process.Get());
  ResumeThread(thread.Get());
  if (!inJob) return true;
  while (JobHasProcesses(job.Get())) Sleep(1000);
  return true;
}

}  // namespace omk
