/*
 * Creates and removes the logon task that starts the program again with the given arguments. On
 * Windows 10 and later a Task Scheduler 2.0 task in the root folder is replaced through a
 * TaskService2; before that a 1.0 work item, a .job file named after the task, is replaced and
 * given a logon trigger. CreateAskTask and RemoveAskTask catch every exception and log it,
 * creation then reporting false. AvailableMemoryKB reports available physical memory.
 */
#include "shell/win/AskTask.h"

#include <cmath>

#include "shell/win/ComTaskService2.h"
#include "shell/win/Startup.h"
#include "shell/win/TaskScheduler1.h"
#include "platform/win/FileSystem.h"
#include "platform/DiagnosticLog.h"

namespace omk {

const wchar_t kAskTaskName[] = L"Orvel Mendkit Task";
const wchar_t kAskTaskComment[] = L"Create by Orvel PC Expert.";
const wchar_t kAskTaskAuthor[] = L"Orvelsoft";

namespace {

constexpr DWORD kRunOnlyIfLoggedOn = 8192;  // TASK_FLAG_RUN_ONLY_IF_LOGGED_ON

std::wstring JobFileName() { return std::wstring(kAskTaskName) + L".job"; }

std::wstring FolderWithDelimiter(const std::wstring& path) {
  // Keeps the trailing separator: "C:\A\b.exe" gives "C:\A\"; a path without a separator gives an
  // empty text.
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

LocalDateTime Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

std::wstring AskTaskProgram(const std::wstring& program_path) {
  // An empty path, or one that names no regular file, gives the running executable.
  return IsRegularFile(program_path) ? program_path : ExecutablePath();
}

bool CreateAskTask2(TaskService2& service, const std::wstring& program_path, const std::wstring& arguments,
                    const LocalDateTime& now) {
  // A task of that name is removed first, so creating replaces it; that result is ignored.
  RemoveTask(service, kAskTaskName, L"\\");
  TaskRequest2 request;
  request.name = kAskTaskName;
  request.program_path = AskTaskProgram(program_path);
  request.folder = L"\\";
  request.author = kAskTaskAuthor;
  // The start time comes from the caller, so tests can pass a fixed one.
  request.start_time = now;
  request.trigger_type = kTriggerLogon;
  request.arguments = arguments;
  return CreateTask(service, request);
}

bool RemoveAskTask2(TaskService2& service) { return RemoveTask(service, kAskTaskName, L"\\"); }

TASK_TRIGGER AskJobTrigger(const SYSTEMTIME& today) {
  TASK_TRIGGER trigger = {};
  trigger.cbTriggerSize = sizeof(TASK_TRIGGER);
  trigger.wBeginYear = today.wYear;
  trigger.wBeginMonth = today.wMonth;
  trigger.wBeginDay = today.wDay;
  // Midnight of the given day, so the trigger is in force from that day on and fires at each
  // logon.
  trigger.wStartHour = 0;
  trigger.wStartMinute = 0;
  trigger.TriggerType = TASK_EVENT_TRIGGER_AT_LOGON;
  return trigger;
}

bool CreateAskTask1(const std::wstring& program_path, const std::wstring& arguments) {
  std::wstring program = AskTaskProgram(program_path);
  if (FindJob(JobFileName())) RemoveJob(JobFileName());
  ComPtr<ITask> job;
  // The work item's working folder is the program's own folder.
  if (!CreateJob(kAskTaskName, program, arguments, FolderWithDelimiter(program), kAskTaskComment, kRunOnlyIfLoggedOn,
                 &job)) {
    return false;
  }
  SYSTEMTIME today;
  GetLocalTime(&today);
  return AddJobTrigger(job.Get(), AskJobTrigger(today));
}

void RemoveAskTask1() {
  if (FindJob(JobFileName())) RemoveJob(JobFileName());
}

bool CreateAskTask(const std::wstring& program_path, const std::wstring& arguments) {
  try {
    if (IsWindows10OrLater()) return CreateAskTask2(ProcessTaskService2(), program_path, arguments, Now());
    return CreateAskTask1(program_path, arguments);
  } catch (...) {
    LogCaughtException(L"creating the post-restart task");
    return false;
  }
}

void RemoveAskTask() {
  try {
    if (IsWindows10OrLater()) {
      RemoveAskTask2(ProcessTaskService2());
    } else {
      RemoveAskTask1();
    }
  } catch (...) {
    LogCaughtException(L"removing the post-restart task");
  }
}

long long AvailableMemoryKB() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return 0;
  // ullAvailPhys is in bytes; 1536 bytes give 1.5, which llround makes 2; a failed query gives 0.
  return static_cast<long long>(std::llround(static_cast<double>(status.ullAvailPhys) / 1024.0));
}

}  // namespace omk
