/*
 * Drives the Task Scheduler 2.0 COM service on behalf of the TaskService2 interface: it connects
 * lazily, opens folders by path, lists, reads, deletes and registers tasks. Every public method
 * that touches the scheduler goes through Connect, directly or via OpenFolder, so the service and
 * root folder pointers are filled before use and a failed connection is retried on the next call.
 * RegisterTask builds a fresh definition in three steps (Describe, SetAction, SetTrigger) and
 * registers it only when all three succeed. Bstr, EmptyVariant, TextVariant and Flag adapt
 * standard strings and bools to the COM argument types.
 */
#include "shell/win/ComTaskService2.h"

#include <initguid.h>  // mingw's import library lacks the Task Scheduler GUIDs
#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>

#include "platform/win/Handles.h"

// mingw's taskschd.h lacks the weekly and monthly triggers; their layouts as
// the Windows SDK declares them.
MIDL_INTERFACE("5038fc98-82ff-436d-8728-a512a57c9dc1")
IWeeklyTrigger : public ITrigger {
  virtual HRESULT STDMETHODCALLTYPE get_DaysOfWeek(short* days) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DaysOfWeek(short days) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_WeeksInterval(short* weeks) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_WeeksInterval(short weeks) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RandomDelay(BSTR* delay) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RandomDelay(BSTR delay) = 0;
};
// The methods of both declarations must stay in this order after ITrigger's own, since calls go
// through vtable slots by position; a reordered or missing entry would call the wrong method.
MIDL_INTERFACE("97c45ef1-6b02-4a1a-9c0e-1ebfba1500ac")
IMonthlyTrigger : public ITrigger {
  virtual HRESULT STDMETHODCALLTYPE get_DaysOfMonth(long* days) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DaysOfMonth(long days) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MonthsOfYear(short* months) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MonthsOfYear(short months) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RunOnLastDayOfMonth(VARIANT_BOOL* last) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RunOnLastDayOfMonth(VARIANT_BOOL last) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RandomDelay(BSTR* delay) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_RandomDelay(BSTR delay) = 0;
};
// With initguid.h included above, DEFINE_GUID emits storage for these interface IDs in this file,
// which the As casts in SetTrigger need for the weekly and monthly triggers.
DEFINE_GUID(IID_IWeeklyTrigger, 0x5038fc98, 0x82ff, 0x436d, 0x87, 0x28, 0xa5, 0x12, 0xa5, 0x7c, 0x9d, 0xc1);
DEFINE_GUID(IID_IMonthlyTrigger, 0x97c45ef1, 0x6b02, 0x4a1a, 0x9c, 0x0e, 0x1e, 0xbf, 0xba, 0x15, 0x00, 0xac);

namespace omk {
namespace {

// Owns one BSTR; copying is deleted so the string is freed exactly once.
class Bstr {
 public:
  // The length is passed explicitly, so the BSTR keeps the string's full size, embedded nulls
  // included.
  explicit Bstr(const std::wstring& text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr() = default;
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return value_; }
  // Frees any held string before handing out its address, so reusing a Bstr as an out-parameter
  // does not leak the previous value.
  BSTR* Put() {
    SysFreeString(value_);
    value_ = nullptr;
    return &value_;
  }
  // A null BSTR reads as an empty string.
  std::wstring Text() const { return value_ ? std::wstring(value_, SysStringLen(value_)) : std::wstring(); }

 private:
  BSTR value_ = nullptr;
};

// A VT_EMPTY argument for the scheduler's optional parameters: in Connect it means the local
// machine and the current user, in RegisterTask no user or password.
VARIANT EmptyVariant() {
  VARIANT v;
  VariantInit(&v);
  return v;
}

// The VARIANT borrows text and does not own it, so it must never be passed to VariantClear.
VARIANT TextVariant(const wchar_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = const_cast<BSTR>(text);  // only read by the callee
  return v;
}

VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

class ComTaskService2 final : public TaskService2 {
 public:
  // Returns at once while both pointers are cached. The members are assigned only after every step
  // succeeds, so a failure part-way leaves them null and the next call starts over.
  bool Connect() override {
    if (service_ && root_) return true;
    ComPtr<ITaskService> service;
    if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(service.Put())))) {
      return false;
    }
    VARIANT none = EmptyVariant();
    if (FAILED(service->Connect(none, none, none, none))) return false;
    ComPtr<ITaskFolder> root;
    Bstr path(L"\\");
    if (FAILED(service->GetFolder(path.Get(), root.Put())) || !root) return false;
    service_ = service;
    root_ = root;
    return true;
  }

  // Any failure, a failed connection included, reads as a missing folder.
  bool FolderExists(const std::wstring& folder) override { return static_cast<bool>(OpenFolder(folder)); }

  // The folder is created under the root, so a nested path such as "\A\B" is taken relative to it.
  bool CreateFolder(const std::wstring& folder) override {
    if (!Connect()) return false;
    ComPtr<ITaskFolder> created;
    Bstr path(folder);
    VARIANT sddl = TextVariant(L"");
    return SUCCEEDED(root_->CreateFolder(path.Get(), sddl, created.Put())) && created;
  }

  bool DeleteFolder(const std::wstring& folder) override {
    if (!Connect()) return false;
    Bstr path(folder);
    return SUCCEEDED(root_->DeleteFolder(path.Get(), 0));
  }

  // The collection is 1-based: for a count of 3 the loop asks for items 1, 2 and 3.
  // TASK_ENUM_HIDDEN makes hidden tasks count too. An item whose task or name cannot be read is
  // skipped without failing the call. names is cleared only once the count is known, so on an
  // earlier failure it keeps what it held.
  bool TaskNames(const std::wstring& folder, std::vector<std::wstring>* names) override {
    ComPtr<ITaskFolder> f = OpenFolder(folder);
    if (!f) return false;
    ComPtr<IRegisteredTaskCollection> tasks;
    if (FAILED(f->GetTasks(TASK_ENUM_HIDDEN, tasks.Put())) || !tasks) return false;
    LONG count = 0;
    if (FAILED(tasks->get_Count(&count))) return false;
    names->clear();
    for (LONG i = 1; i <= count; ++i) {
      VARIANT index;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = i;
      ComPtr<IRegisteredTask> task;
      Bstr name;
      if (SUCCEEDED(tasks->get_Item(index, task.Put())) && task && SUCCEEDED(task->get_Name(name.Put()))) {
        names->push_back(name.Text());
      }
    }
    return true;
  }

  // Returns an empty string on any failure, for a task with no actions, and when the first action
  // is not an executable action. Only item 1 of the 1-based collection is read.
  std::wstring FirstActionPath(const std::wstring& folder, const std::wstring& name) override {
    ComPtr<ITaskFolder> f = OpenFolder(folder);
    if (!f) return L"";
    ComPtr<IRegisteredTask> task;
    Bstr task_name(name);
    ComPtr<ITaskDefinition> definition;
    ComPtr<IActionCollection> actions;
    LONG count = 0;
    if (FAILED(f->GetTask(task_name.Get(), task.Put())) || !task ||
        FAILED(task->get_Definition(definition.Put())) || !definition ||
        FAILED(definition->get_Actions(actions.Put())) || !actions || FAILED(actions->get_Count(&count)) ||
        count < 1) {
      return L"";
    }
    ComPtr<IAction> action;
    if (FAILED(actions->get_Item(1, action.Put())) || !action) return L"";
    ComPtr<IExecAction> exec = action.As<IExecAction>(IID_IExecAction);
    Bstr path;
    if (!exec || FAILED(exec->get_Path(path.Put()))) return L"";
    return path.Text();
  }

  bool DeleteTask(const std::wstring& folder, const std::wstring& name) override {
    ComPtr<ITaskFolder> f = OpenFolder(folder);
    Bstr task_name(name);
    // Short-circuits on a folder that could not be opened, so no call is made through a null
    // pointer.
    return f && SUCCEEDED(f->DeleteTask(task_name.Get(), 0));
  }

  bool RegisterTask(const std::wstring& folder, const std::wstring& name, const TaskDefinition2& d, long flags,
                    long logon_type) override {
    ComPtr<ITaskFolder> f = OpenFolder(folder);
    ComPtr<ITaskDefinition> definition;
    // OpenFolder has already connected when f is non-null, which is why service_ is tested only
    // after f in this condition.
    if (!f || FAILED(service_->NewTask(0, definition.Put())) || !definition) return false;
    // The three steps fill the definition in memory; any failure returns before
    // RegisterTaskDefinition, so nothing is registered half-built.
    if (!Describe(definition.Get(), d) || !SetAction(definition.Get(), d) || !SetTrigger(definition.Get(), d)) {
      return false;
    }
    Bstr task_name(name);
    VARIANT none = EmptyVariant();
    VARIANT sddl = TextVariant(L"");
    ComPtr<IRegisteredTask> registered;
    // flags and logon_type pass straight through as the scheduler's creation flags and
    // TASK_LOGON_TYPE; user and password are left empty.
    HRESULT hr = f->RegisterTaskDefinition(task_name.Get(), definition.Get(), flags, none, none,
                                           static_cast<TASK_LOGON_TYPE>(logon_type), sddl, registered.Put());
    return SUCCEEDED(hr) && registered;
  }

 private:
  ComPtr<ITaskFolder> OpenFolder(const std::wstring& folder) {
    if (!Connect()) return ComPtr<ITaskFolder>();
    // The root folder is returned from the cache rather than fetched again.
    if (folder == L"\\") return root_;
    ComPtr<ITaskFolder> f;
    Bstr path(folder);
    if (FAILED(service_->GetFolder(path.Get(), f.Put()))) return ComPtr<ITaskFolder>();
    return f;
  }

  // Author and execution time limit are always written, even when empty; the description only when
  // non-empty. A negative run_level leaves the principal's run level as the new definition has it.
  // The settings chain stops at the first failing write.
  static bool Describe(ITaskDefinition* definition, const TaskDefinition2& d) {
    ComPtr<IRegistrationInfo> info;
    ComPtr<IPrincipal> principal;
    ComPtr<ITaskSettings> settings;
    if (FAILED(definition->get_RegistrationInfo(info.Put())) || !info ||
        FAILED(definition->get_Principal(principal.Put())) || !principal ||
        FAILED(definition->get_Settings(settings.Put())) || !settings) {
      return false;
    }
    Bstr author(d.author), description(d.description), limit(d.execution_time_limit);
    if (FAILED(info->put_Author(author.Get()))) return false;
    if (!d.description.empty() && FAILED(info->put_Description(description.Get()))) return false;
    if (d.run_level >= 0 && FAILED(principal->put_RunLevel(static_cast<TASK_RUNLEVEL_TYPE>(d.run_level)))) {
      return false;
    }
    return
           SUCCEEDED(settings->put_AllowDemandStart(Flag(d.allow_demand_start))) &&
           SUCCEEDED(settings->put_Enabled(Flag(d.enabled))) && SUCCEEDED(settings->put_Hidden(Flag(d.hidden))) &&
           SUCCEEDED(settings->put_StartWhenAvailable(Flag(d.start_when_available))) &&
           SUCCEEDED(settings->put_DisallowStartIfOnBatteries(Flag(d.disallow_start_if_on_batteries))) &&
           SUCCEEDED(settings->put_StopIfGoingOnBatteries(Flag(d.stop_if_going_on_batteries))) &&
           SUCCEEDED(settings->put_AllowHardTerminate(Flag(d.allow_hard_terminate))) &&
           SUCCEEDED(settings->put_ExecutionTimeLimit(limit.Get()));
  }

  // Adds exactly one executable action; working directory and arguments are written even when
  // empty.
  static bool SetAction(ITaskDefinition* definition, const TaskDefinition2& d) {
    ComPtr<IActionCollection> actions;
    ComPtr<IAction> action;
    if (FAILED(definition->get_Actions(actions.Put())) || !actions ||
        FAILED(actions->Create(TASK_ACTION_EXEC, action.Put())) || !action) {
      return false;
    }
    ComPtr<IExecAction> exec = action.As<IExecAction>(IID_IExecAction);
    Bstr path(d.action_path), folder(d.action_working_directory), arguments(d.action_arguments);
    return exec && SUCCEEDED(exec->put_Path(path.Get())) && SUCCEEDED(exec->put_WorkingDirectory(folder.Get())) &&
           SUCCEEDED(exec->put_Arguments(arguments.Get()));
  }

  static bool SetTrigger(ITaskDefinition* definition, const TaskDefinition2& d) {
    // A negative trigger_type registers the task with no trigger, which still counts as success.
    if (d.trigger_type < 0) return true;
    ComPtr<ITriggerCollection> triggers;
    ComPtr<ITrigger> trigger;
    if (FAILED(definition->get_Triggers(triggers.Put())) || !triggers ||
        FAILED(triggers->Create(static_cast<TASK_TRIGGER_TYPE2>(d.trigger_type), trigger.Put())) || !trigger) {
      return false;
    }
    // The id is set only when non-empty; the start boundary always.
    Bstr id(d.trigger_id), boundary(d.start_boundary);
    if ((!d.trigger_id.empty() && FAILED(trigger->put_Id(id.Get()))) ||
        FAILED(trigger->put_StartBoundary(boundary.Get()))) {
      return false;
    }
    // Only daily, weekly and monthly triggers get type-specific settings; any other type gets just
    // the id, start boundary and enabled flag.
    if (d.trigger_type == kTriggerDaily) {
      ComPtr<IDailyTrigger> daily = trigger.As<IDailyTrigger>(IID_IDailyTrigger);
      ComPtr<IRepetitionPattern> repetition;
      Bstr interval(d.repetition_interval);
      if (!daily || FAILED(daily->put_DaysInterval(d.days_interval))) return false;
      // Repetition is touched only when an interval is given, so an empty interval leaves the
      // daily trigger without repetition.
      if (!d.repetition_interval.empty() &&
          (FAILED(trigger->get_Repetition(repetition.Put())) || !repetition ||
           FAILED(repetition->put_Interval(interval.Get())))) {
        return false;
      }
    } else if (d.trigger_type == kTriggerWeekly) {
      ComPtr<IWeeklyTrigger> weekly = trigger.As<IWeeklyTrigger>(IID_IWeeklyTrigger);
      if (!weekly || FAILED(weekly->put_DaysOfWeek(d.days_of_week))) return false;
    } else if (d.trigger_type == kTriggerMonthly) {
      ComPtr<IMonthlyTrigger> monthly = trigger.As<IMonthlyTrigger>(IID_IMonthlyTrigger);
      if (!monthly || FAILED(monthly->put_DaysOfMonth(d.days_of_month))) return false;
    }
    // The enabled flag is applied last, after every other trigger setting has succeeded.
    return SUCCEEDED(trigger->put_Enabled(Flag(d.trigger_enabled)));
  }

  ComPtr<ITaskService> service_;
  ComPtr<ITaskFolder> root_;
};

}  // namespace

TaskService2& ProcessTaskService2() {
  // Deliberately never destroyed: the program ends abruptly, and releasing COM
  // objects after COM has been shut down would be unsafe.
  static ComTaskService2* service = new ComTaskService2();
  // The function-local static is created once on the first call; creating it does not connect,
  // which happens on the first method that needs the scheduler.
  return *service;
}

}  // namespace omk
