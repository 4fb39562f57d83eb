/*
 * Wraps a TaskService2 with the checks and the task definition used for this program's scheduler
 * tasks. Every public call connects first and answers false when the connection, folder or lookup
 * fails. CreateTask builds the whole definition from a TaskRequest2 and registers it with
 * create-or-update, creating a missing folder first. RemoveTask deletes the task and then checks
 * that it is gone.
 */
#include "shell/TaskScheduler2.h"
#include "platform/TextCase.h"

#include <cwchar>

namespace omk {
namespace {

std::wstring TwoDigits(int value) {
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d", value);
  return buffer;
}

// The folder part of a path without the trailing delimiter, except for a
// drive's root ("C:\\"), where "C:" would mean the drive's current folder.
std::wstring FolderOf(const std::wstring& path) {
  // Both slash kinds and the drive colon end a folder: "C:\\Tools\\a.exe" gives "C:\\Tools",
  // "C:\\a.exe" gives "C:\\", "C:a.exe" gives "C:", and a bare file name gives an empty folder.
  size_t slash = path.find_last_of(L"\\/:");
  if (slash == std::wstring::npos) return L"";
  if (path[slash] == L':' || (slash > 0 && path[slash - 1] == L':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

}  // namespace

// Four-digit year, then two-digit month, day, hour, minute and second joined by "-", "T" and ":",
// with no zone suffix.
std::wstring FormatStartBoundary(const LocalDateTime& when) {
  wchar_t year[16];
  std::swprintf(year, 16, L"%04d", when.year);
  return std::wstring(year) + L"-" + TwoDigits(when.month) + L"-" + TwoDigits(when.day) + L"T" +
         TwoDigits(when.hour) + L":" + TwoDigits(when.minute) + L":" + TwoDigits(when.second);
}

bool ConnectScheduler(TaskService2& service) { return service.Connect(); }

bool TaskExists(TaskService2& service, const std::wstring& name, const std::wstring& folder,
                const std::wstring& program_path) {
  if (!ConnectScheduler(service)) return false;
  // The root folder is not looked up; any other folder that is missing means there is no task.
  if (folder != L"\\" && !service.FolderExists(folder)) return false;
  std::vector<std::wstring> names;
  if (!service.TaskNames(folder, &names)) return false;
  for (const auto& candidate : names) {
    if (candidate != name) continue;
    // An empty program path accepts any task of that name; otherwise the first action's path must
    // match ignoring letter case.
    if (program_path.empty()) return true;
    // Only the first task of that name counts.
    return FoldCase(service.FirstActionPath(folder, name)) == FoldCase(program_path);
  }
  return false;
}

bool RemoveTask(TaskService2& service, const std::wstring& name, const std::wstring& folder) {
  // A task that is already absent counts as removed. The answer comes from looking again, not from
  // the result of DeleteTask.
  if (!TaskExists(service, name, folder, L"")) return true;
  service.DeleteTask(folder, name);
  return !TaskExists(service, name, folder, L"");
}

TaskDefinition2 BuildTaskDefinition(const TaskRequest2& request) {
  TaskDefinition2 d;
  d.author = request.author;
  d.description = request.description;
  d.run_level = kTaskRunLevelHighest;
  d.allow_demand_start = true;
  d.enabled = true;
  d.hidden = false;
  d.start_when_available = true;
  d.disallow_start_if_on_batteries = false;
  d.stop_if_going_on_batteries = false;
  d.allow_hard_terminate = false;
  d.execution_time_limit = L"PT0S";
  d.action_path = request.program_path;
  d.action_working_directory = FolderOf(request.program_path);
  d.action_arguments = request.arguments;
  d.trigger_type = request.trigger_type;
  // A negative trigger type leaves the definition without a trigger, so the task starts only on
  // demand.
  if (request.trigger_type < 0) return d;
  d.trigger_id = L"trigger1";
  d.start_boundary = FormatStartBoundary(request.start_time);
  d.trigger_enabled = true;
  switch (request.trigger_type) {
    case kTriggerDaily:
      d.days_interval = 1;
      // The daily trigger also repeats every hour after its start.
      d.repetition_interval = L"PT1H";
      break;
    case kTriggerWeekly:
      d.days_of_week = 0x7F;  // every day of the week
      break;
    case kTriggerMonthly:
      d.days_of_month = 0x7FFFFFFF;  // days 1 to 31
      break;
    default:
      break;
  }
  return d;
}

bool CreateTask(TaskService2& service, const TaskRequest2& request) {
  if (!ConnectScheduler(service)) return false;
  TaskDefinition2 definition = BuildTaskDefinition(request);
  // The folder is created only when missing, and a failed creation stops before anything is
  // registered.
  if (request.folder != L"\\" && !service.FolderExists(request.folder) &&
      !service.CreateFolder(request.folder)) {
    return false;
  }
  return service.RegisterTask(request.folder, request.name, definition, kTaskCreateOrUpdate,
                              kTaskLogonInteractiveToken);
}

}  // namespace omk
