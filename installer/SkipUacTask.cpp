#include "installer/SkipUacTask.h"

namespace omk {

const wchar_t kSkipUacTaskFolder[] = L"\\Orvelsoft";
const wchar_t kSkipUacTaskName[] = L"AidSkipUAC";

TaskRequest2 SkipUacTaskRequest(const std::wstring& program_path) {
  TaskRequest2 request;
  request.name = kSkipUacTaskName;
  request.description = L"Starts Orvel Mendkit with administrator rights without asking each time.";
  request.program_path = program_path;
  request.folder = kSkipUacTaskFolder;
  request.author = L"Orvelsoft";
  request.trigger_type = -1;  // run by the program through schtasks, never by itself
  request.arguments = L"$UAC";
  return request;
}

bool RegisterSkipUacTask(TaskService2& service, const std::wstring& program_path) {
  if (program_path.empty()) return false;
  return CreateTask(service, SkipUacTaskRequest(program_path));
}

bool RemoveSkipUacTask(TaskService2& service) {
  if (!ConnectScheduler(service)) return false;
  // Deleted by name rather than after a lookup: some services (Wine's) cannot
  // list a folder's tasks, yet delete them.
  bool deleted = service.DeleteTask(kSkipUacTaskFolder, kSkipUacTaskName);
  // The service keeps a folder that still holds another task.
  service.DeleteFolder(kSkipUacTaskFolder);
  return deleted || !TaskExists(service, kSkipUacTaskName, kSkipUacTaskFolder, L"");
}

}  // namespace omk
