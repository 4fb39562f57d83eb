#pragma once
// Task Scheduler 1.0 operations, for Windows before 10. The calling thread
// must have initialised COM.
#include <windows.h>
#include <mstask.h>

#include <string>

#include "platform/win/Handles.h"

namespace omk {

// Starts the "Schedule" service unless it runs. Returns 0 or the last system error.
DWORD EnsureSchedulerRunning();
// The work item of that name ("Name" or "Name.job"), or none.
ComPtr<ITask> FindJob(const std::wstring& name);
// The scheduler's result for deleting the work item.
HRESULT RemoveJob(const std::wstring& name);
// Creates and saves a work item for the current user; true with the item in *job.
bool CreateJob(const std::wstring& name, const std::wstring& program_path, const std::wstring& parameters,
               const std::wstring& working_folder, const std::wstring& comment, DWORD flags, ComPtr<ITask>* job);
// Adds the trigger to the work item and saves it; true when the save succeeded.
bool AddJobTrigger(ITask* job, const TASK_TRIGGER& trigger);

}  // namespace omk
