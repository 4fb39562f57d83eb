#pragma once
// Task Scheduler 2.0 operations of the main program: TaskExists, RemoveTask
// and CreateTask over a small seam (TaskService2). The real seam talks to the
// Windows service through COM (shell/win/ComTaskService2); tests use a
// recording stand-in, because Wine lacks logon triggers, run levels, logon
// types, action reading and task enumeration.
#include <string>
#include <vector>

namespace omk {

// Trigger types of Task Scheduler 2.0 (TASK_TRIGGER_TYPE2).
enum TaskTriggerType2 : int {
  kTriggerEvent = 0,
  kTriggerTime = 1,
  kTriggerDaily = 2,
  kTriggerWeekly = 3,
  kTriggerMonthly = 4,
  kTriggerLogon = 9,
};

constexpr long kTaskCreateOrUpdate = 6;
constexpr long kTaskLogonInteractiveToken = 3;
constexpr int kTaskRunLevelHighest = 1;

// Everything CreateTask puts into a task definition.
struct TaskDefinition2 {
  std::wstring author;
  std::wstring description;
  int run_level = 0;  // below 0: left as the service makes it
  // settings
  bool allow_demand_start = false;
  bool enabled = false;
  bool hidden = true;
  bool start_when_available = false;
  bool disallow_start_if_on_batteries = true;
  bool stop_if_going_on_batteries = true;
  bool allow_hard_terminate = true;
  std::wstring execution_time_limit;
  // the one executable action
  std::wstring action_path;
  std::wstring action_working_directory;
  std::wstring action_arguments;
  // the one trigger; below 0: none, the task runs only when asked to
  int trigger_type = -1;
  std::wstring trigger_id;  // empty: none set
  std::wstring start_boundary;
  bool trigger_enabled = false;
  short days_interval = 0;             // daily
  std::wstring repetition_interval;    // daily; empty: no repetition
  short days_of_week = 0;              // weekly
  long days_of_month = 0;              // monthly
};

// Local date and time, as CreateTask formats the start boundary from it.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// "yyyy-mm-ddThh:nn:ss".
std::wstring FormatStartBoundary(const LocalDateTime& when);

// The Task Scheduler 2.0 service as the operations need it. Folders are paths
// such as "\" or "\Orvelsoft".
class TaskService2 {
 public:
  virtual ~TaskService2() = default;
  // ConnectScheduler: connects once and keeps the root folder; true when both are there.
  virtual bool Connect() = 0;
  virtual bool FolderExists(const std::wstring& folder) = 0;
  // Creates the folder under the root folder with an empty security descriptor.
  virtual bool CreateFolder(const std::wstring& folder) = 0;
  // Deletes the folder under the root folder; the service refuses a folder
  // that still holds tasks or folders.
  virtual bool DeleteFolder(const std::wstring& folder) = 0;
  // Names of the folder's tasks, hidden ones included, in the service's order.
  // False when the folder cannot be opened or read.
  virtual bool TaskNames(const std::wstring& folder, std::vector<std::wstring>* names) = 0;
  // Path of the first action of the task when it is an executable action; empty otherwise.
  virtual std::wstring FirstActionPath(const std::wstring& folder, const std::wstring& name) = 0;
  virtual bool DeleteTask(const std::wstring& folder, const std::wstring& name) = 0;
  // Registers the definition; true when the service returned the registered task.
  virtual bool RegisterTask(const std::wstring& folder, const std::wstring& name,
                            const TaskDefinition2& definition, long flags, long logon_type) = 0;
};

bool ConnectScheduler(TaskService2& service);
// Whether a task of that name (exact, with case) stands in the folder and, when
// program_path is not empty, whether its first action runs that program
// (compared without regard to letter case).
bool TaskExists(TaskService2& service, const std::wstring& name, const std::wstring& folder,
                const std::wstring& program_path);
// True when the task is gone afterwards, also when it never existed.
bool RemoveTask(TaskService2& service, const std::wstring& name, const std::wstring& folder);

struct TaskRequest2 {
  std::wstring name;
  std::wstring description;
  std::wstring program_path;
  std::wstring folder = L"\\";
  std::wstring author;
  LocalDateTime start_time;
  int trigger_type = kTriggerLogon;  // below 0: no trigger
  std::wstring arguments;
};
// Builds the definition of a task as CreateTask registers it.
TaskDefinition2 BuildTaskDefinition(const TaskRequest2& request);
bool CreateTask(TaskService2& service, const TaskRequest2& request);

}  // namespace omk
