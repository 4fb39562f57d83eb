#pragma once
// The post-reboot task "Orvel Mendkit Task": created before the main window
// offers a restart, so that the program comes back with "-ask" at the next
// logon, and removed at every start. A Task Scheduler 2.0 task on Windows 10
// and later, a 1.0 work item before.
#include <windows.h>
#include <mstask.h>

#include <string>

#include "shell/TaskScheduler2.h"

namespace omk {

extern const wchar_t kAskTaskName[];     // "Orvel Mendkit Task"
extern const wchar_t kAskTaskComment[];  // comment of the 1.0 work item
extern const wchar_t kAskTaskAuthor[];

bool CreateAskTask(const std::wstring& program_path, const std::wstring& arguments);
void RemoveAskTask();

// The two forms, for the version-independent parts of the tests.
bool CreateAskTask2(TaskService2& service, const std::wstring& program_path, const std::wstring& arguments,
                    const LocalDateTime& now);
bool RemoveAskTask2(TaskService2& service);
bool CreateAskTask1(const std::wstring& program_path, const std::wstring& arguments);
void RemoveAskTask1();
// The logon trigger of the 1.0 work item, beginning on the given day.
TASK_TRIGGER AskJobTrigger(const SYSTEMTIME& today);

// The given program when it names an existing file, else the running executable.
std::wstring AskTaskProgram(const std::wstring& program_path);

// Available physical memory in kilobytes, rounded to the nearest whole number.
long long AvailableMemoryKB();

}  // namespace omk
