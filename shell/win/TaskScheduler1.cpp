/*
 * Wraps the task scheduler's work-item interface. A single process-wide ITaskScheduler, created
 * after the Schedule service is made to run, serves finding, deleting and creating work items and
 * adding triggers. Each change is written to the item's file through IPersistFile. FindJob and
 * RemoveJob address items by name without ".job".
 */
#include "shell/win/TaskScheduler1.h"
#include "platform/TextCase.h"

#include <lmcons.h>
#include <objidl.h>

namespace omk {
namespace {

// The scheduler object, created once per process and kept until the program
// ends (deliberately not released: the program ends abruptly).
ITaskScheduler* Scheduler() {
  // The lambda runs once, on the first call. If creation fails, the null result is kept and every
  // later call returns null. COM must already be initialised on the calling thread.
  static ITaskScheduler* scheduler = [] {
    EnsureSchedulerRunning();
    ITaskScheduler* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                reinterpret_cast<void**>(&created)))) {
      created = nullptr;
    }
    return created;
  }();
  return scheduler;
}

// The scheduler names work items by their file name without ".job".
std::wstring ItemName(const std::wstring& name) {
  // Only a name longer than ".job" is cut: "x.job" becomes "x", while ".job" stays as it is.
  if (name.size() > 4 && EndsWithNoCase(name, L".job")) {
    return name.substr(0, name.size() - 4);
  }
  return name;
}

bool Save(ITask* job) {
  ComPtr<IPersistFile> file;
  if (FAILED(job->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) || !file) return false;
  // Saving with a null file name writes the item's own file.
  return SUCCEEDED(file->Save(nullptr, TRUE));
}

}  // namespace

DWORD EnsureSchedulerRunning() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  // Returns the Win32 error of the step that failed, or 0 when the service runs or its start was
  // accepted.
  if (!manager) return GetLastError();
  UniqueServiceHandle service(OpenServiceW(manager.Get(), L"Schedule", SERVICE_START | SERVICE_QUERY_STATUS));
  if (!service) return GetLastError();
  SERVICE_STATUS status = {};
  if (!QueryServiceStatus(service.Get(), &status)) return GetLastError();
  // Any state other than running leads to a start request.
  if (status.dwCurrentState != SERVICE_RUNNING && !StartServiceW(service.Get(), 0, nullptr)) return GetLastError();
  return 0;
}

ComPtr<ITask> FindJob(const std::wstring& name) {
  ComPtr<ITask> job;
  ITaskScheduler* scheduler = Scheduler();
  if (!scheduler) return job;
  ComPtr<IUnknown> unknown;
  // A missing item leaves the result null.
  if (SUCCEEDED(scheduler->Activate(ItemName(name).c_str(), IID_ITask, unknown.Put())) && unknown) {
    job = unknown.As<ITask>(IID_ITask);
  }
  return job;
}

HRESULT RemoveJob(const std::wstring& name) {
  ITaskScheduler* scheduler = Scheduler();
  if (!scheduler) return E_FAIL;
  // The scheduler service reads a work item's file right after it changes;
  // while it does, deleting fails with a sharing violation. Try again briefly
  // (at most one second) rather than leave the item behind.
  HRESULT hr = scheduler->Delete(ItemName(name).c_str());
  // Up to 20 retries 50 ms apart, about one second after the first attempt. Any other result
  // returns at once.
  for (int attempt = 0; hr == HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION) && attempt < 20; ++attempt) {
    Sleep(50);
    hr = scheduler->Delete(ItemName(name).c_str());
  }
  return hr;
}

bool CreateJob(const std::wstring& name, const std::wstring& program_path, const std::wstring& parameters,
               const std::wstring& working_folder, const std::wstring& comment, DWORD flags, ComPtr<ITask>* job) {
  ITaskScheduler* scheduler = Scheduler();
  if (!scheduler) return false;
  ComPtr<IUnknown> unknown;
  // The name is passed as given here, not through ItemName.
  if (FAILED(scheduler->NewWorkItem(name.c_str(), CLSID_CTask, IID_ITask, unknown.Put())) || !unknown) return false;
  ComPtr<ITask> created = unknown.As<ITask>(IID_ITask);
  if (!created) return false;
  wchar_t user[UNLEN + 1] = {};
  DWORD user_length = UNLEN + 1;
  // If the user name cannot be read, the account is set to an empty name.
  if (!GetUserNameW(user, &user_length)) user[0] = L'\0';
  // Stops at the first failing setter. Nothing is saved then, and *job stays unchanged.
  if (FAILED(created->SetApplicationName(program_path.c_str())) ||
      FAILED(created->SetParameters(parameters.c_str())) || FAILED(created->SetComment(comment.c_str())) ||
      FAILED(created->SetWorkingDirectory(working_folder.c_str())) ||
      FAILED(created->SetAccountInformation(user, nullptr)) || FAILED(created->SetFlags(flags)) ||
      !Save(created.Get())) {
    return false;
  }
  *job = created;
  return true;
}

bool AddJobTrigger(ITask* job, const TASK_TRIGGER& trigger) {
  if (!job) return false;
  WORD index = 0;
  ComPtr<ITaskTrigger> created;
  // SetTrigger takes a non-const pointer, so the caller's trigger is copied.
  TASK_TRIGGER copy = trigger;
  if (FAILED(job->CreateTrigger(&index, created.Put())) || !created || FAILED(created->SetTrigger(&copy))) {
    return false;
  }
  // The new trigger persists only once the job is saved.
  return Save(job);
}

}  // namespace omk
