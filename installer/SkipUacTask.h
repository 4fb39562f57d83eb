#pragma once
// The task "\Orvelsoft\AidSkipUAC" through which an ordinary start of the main
// program becomes an elevated one without a prompt: the program looks for it
// at start and runs it when its first action names the program itself. The
// set-up registers it for the installing user and removes it again.
#include <string>

#include "shell/TaskScheduler2.h"

namespace omk {

extern const wchar_t kSkipUacTaskFolder[];
extern const wchar_t kSkipUacTaskName[];

// The task as it is registered for the main program at program_path: run at
// the highest level, with the argument "$UAC", started only on demand.
TaskRequest2 SkipUacTaskRequest(const std::wstring& program_path);

// Registers (or replaces) the task; true when the service returned it.
bool RegisterSkipUacTask(TaskService2& service, const std::wstring& program_path);

// Deletes the task and then its folder when nothing else is left in it. True
// when the task is gone, also when it was never there.
bool RemoveSkipUacTask(TaskService2& service);

}  // namespace omk
