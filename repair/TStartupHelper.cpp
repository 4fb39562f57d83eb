/*
 * Gathers the programs Windows starts by itself into one list of TStartupItem, and removes them on
 * request. CollectStartupEntries clears the list and runs four collectors in order: single
 * registry values, Run-style keys, startup-folder files and scheduled tasks. They all run under
 * one COM initialization, which the shortcut resolution and Task Scheduler calls need. Kind tells
 * DisableEntry which fields describe an entry and how to delete it through the repair journal. The
 * free functions at the end use this list, the service list and the process list to switch off
 * startup entries, demote automatic services to manual and trim working sets.
 */
#include "repair/TStartupHelper.h"

#include <initguid.h>
#include <mstask.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include "platform/win/Handles.h"
#include "platform/win/FileSystem.h"
#include "platform/PathText.h"
#include "platform/win/Registry.h"
#include "platform/win/Services.h"
#include "platform/TextCase.h"
#include "platform/win/WindowsFacts.h"
#include "repair/WindowsOwnEntries.h"
#include "repair/JournaledFiles.h"
#include "repair/JournaledRegistry.h"
#include "repair/JournaledServices.h"
#include "repair/JournaledTasks.h"

namespace omk {
namespace {

// Both separators count, and a path without one comes back whole; for example "C:\x\app.exe -q"
// gives "app.exe -q".
std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot, so "Tool.v2.lnk" gives "Tool.v2"; a name without a dot comes back
// unchanged.
std::wstring WithoutExtension(const std::wstring& name) {
  const size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// The comparison starts at the dot, so extension must include it: "a.LNK" matches ".lnk".
bool HasExtension(const std::wstring& name, const wchar_t* extension) {
  const size_t dot = name.find_last_of(L'.');
  return dot != std::wstring::npos && EqualsNoCase(std::wstring_view(name).substr(dot), extension);
}

// A shell link's target and arguments; false when it cannot be resolved.
bool ResolveShortcut(const std::wstring& path, std::wstring& target, std::wstring& arguments) {
  // CoCreateInstance fails unless COM is initialized on this thread, which CollectStartupEntries
  // does through ComInit.
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.Put()))))
    return false;
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
      FAILED(file->Load(path.c_str(), STGM_READ)))
    return false;
  // No window may appear on the repair thread, and a search for a moved target must not wait.
  if (FAILED(link->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH | (1000u << 16)))) return false;
  wchar_t buffer[MAX_PATH * 2] = {};
  if (FAILED(link->GetPath(buffer, MAX_PATH * 2, nullptr, 0))) return false;
  target = buffer;
  // The buffer is reused; clearing it first makes an unchecked, failed GetArguments leave
  // arguments empty instead of repeating the target.
  buffer[0] = 0;
  link->GetArguments(buffer, MAX_PATH * 2);
  arguments = buffer;
  return true;
}

bool OpenTaskScheduler(ComPtr<ITaskScheduler>& scheduler) {
  return SUCCEEDED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                    reinterpret_cast<void**>(scheduler.Put())));
}

// The enumeration names each work item by its file, "name.job"; Activate and
// Delete want the work item's name, which Wine insists on.
std::wstring WorkItemName(const std::wstring& fileName) {
  // Only a ".job" suffix, in any letter case, is cut: "Backup.job" becomes "Backup", and other
  // names pass through unchanged.
  return HasExtension(fileName, L".job") ? fileName.substr(0, fileName.size() - 4) : fileName;
}

std::wstring TakeCoText(LPWSTR text) {
  // Takes ownership: the text is copied and then freed, so the caller must not free it again; null
  // yields an empty string.
  std::wstring result = text ? text : L"";
  CoTaskMemFree(text);
  return result;
}

// Whether the task's first boot or logon trigger exists.
bool StartsAtBootOrLogon(ITask* task) {
  // One boot or logon trigger is enough; a trigger that cannot be read is skipped instead of
  // failing the whole task.
  WORD count = 0;
  if (FAILED(task->GetTriggerCount(&count))) return false;
  for (WORD i = 0; i < count; ++i) {
    ComPtr<ITaskTrigger> trigger;
    if (FAILED(task->GetTrigger(i, trigger.Put()))) continue;
    TASK_TRIGGER data{};
    // GetTrigger needs the structure size filled in before the call.
    data.cbTriggerSize = sizeof(data);
    if (FAILED(trigger->GetTrigger(&data))) continue;
    if (data.TriggerType == TASK_EVENT_TRIGGER_AT_SYSTEMSTART || data.TriggerType == TASK_EVENT_TRIGGER_AT_LOGON)
      return true;
  }
  return false;
}

}  // namespace

const TStartupItem* TStartupHelper::Item(int index) const {
  return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

void TStartupHelper::CollectStartupEntries() {
  // The busy check comes before the clear, so a nested call leaves the list being built untouched.
  if (busy_) return;
  items_.clear();
  busy_ = true;
  ComInit com;
  CollectSingleValues();
  CollectRunKeys();
  CollectStartupFolders();
  CollectScheduledTasks();
  busy_ = false;
}

void TStartupHelper::CollectSingleValues() {
  // Each of these values holds a whole command. Unlike the Run keys, the Wow6432Node rows are read
  // on every system.
  const struct {
    HKEY root;
    const wchar_t* path;
    const wchar_t* name;
  } values[] = {
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"load"},
      {HKEY_CURRENT_USER, L"Software\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Windows", L"load"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"run"},
      {HKEY_CURRENT_USER, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"run"},
      {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"run"},
      {HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", L"run"},
  };
  for (const auto& value : values) {
    std::wstring data;
    RegReadText(value.root, value.path, value.name, data);
    // A missing or empty value is not an entry.
    if (data.empty()) continue;
    TStartupItem item;
    item.Kind = 0;
    // The display name is everything after the last backslash of the command, arguments included.
    item.DisplayName = FileNamePart(data);
    item.Root = value.root;
    item.KeyPath = value.path;
    item.ValueName = value.name;
    item.ValueData = data;
    items_.push_back(std::move(item));
  }
}

void TStartupHelper::CollectRunKeys() {
  std::vector<std::wstring> keys;
  for (const wchar_t* node : {L"Software\\", L"Software\\Wow6432Node\\"}) {
    // "Software\" is nine characters long, so node[9] is 'W' only for the Wow6432Node prefix and
    // is the terminator for the native one.
    if (node[9] == L'W' && !IsWin64()) break;
    // Four key names per prefix, each read under both roots: sixteen keys on 64-bit Windows, eight
    // otherwise.
    for (const wchar_t* run : {L"RunServicesOnce", L"RunServices", L"Run", L"RunOnce"})
      keys.push_back(std::wstring(node) + L"Microsoft\\Windows\\CurrentVersion\\" + run);
  }
  for (const std::wstring& path : keys) {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      std::vector<std::wstring> names;
      RegValueNames(root, path, true, names);
      for (const std::wstring& name : names) {
        std::wstring data;
        RegReadText(root, path, name, data);
        if (TrimText(data).empty()) continue;  // nothing would start: left alone
        TStartupItem item;
        item.Kind = 0;
        // The display name is the value's name, not the program it starts.
        item.DisplayName = name;
        item.Root = root;
        item.KeyPath = path;
        item.ValueName = name;
        item.ValueData = data;
        items_.push_back(std::move(item));
      }
    }
  }
}

void TStartupHelper::CollectStartupFolders() {
  // Shell Folders holds the resolved paths of the user's and the all-users startup folders; a
  // missing one is skipped.
  const wchar_t* shellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  std::wstring folders[] = {RegReadString(HKEY_CURRENT_USER, shellFolders, L"Startup"),
                            RegReadString(HKEY_LOCAL_MACHINE, shellFolders, L"Common Startup")};
  for (std::wstring& folder : folders) {
    if (folder.empty()) continue;
    folder = IncludeBackslash(folder);
    WIN32_FIND_DATAW found;
    // The "*" pattern also returns "." and "..", which the directory test below drops.
    UniqueFindHandle find(FindFirstFileW((folder + L"*").c_str(), &found));
    if (!find) continue;
    do {
      if (found.dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        continue;
      TStartupItem item;
      item.Kind = 1;
      item.Folder = folder;
      item.FileName = found.cFileName;
      item.DisplayName = WithoutExtension(item.FileName);
      // A file that is not a shortcut is kept as it stands, with no target.
      if (HasExtension(item.FileName, L".lnk")) {
        // Only a link that still leads somewhere counts as a startup entry.
        if (!ResolveShortcut(folder + item.FileName, item.TargetPath, item.TargetArguments) ||
            item.TargetPath.empty() || !FileExistsEx(item.TargetPath))
          continue;
      }
      items_.push_back(std::move(item));
    } while (FindNextFileW(find.Get(), &found));
  }
}

void TStartupHelper::CollectScheduledTasks() {
  ComPtr<ITaskScheduler> scheduler;
  if (!OpenTaskScheduler(scheduler)) return;
  ComPtr<IEnumWorkItems> tasks;
  if (FAILED(scheduler->Enum(tasks.Put())) || !tasks) return;
  for (;;) {
    LPWSTR* names = nullptr;
    ULONG fetched = 0;
    // Items are fetched one at a time; S_FALSE at the end, or any failure, stops the loop, and an
    // array returned without a name is still freed.
    if (tasks->Next(1, &names, &fetched) != S_OK || fetched == 0 || !names) {
      if (names) CoTaskMemFree(names);
      break;
    }
    // TakeCoText frees the name string, and the next line frees the array that held it.
    const std::wstring name = WorkItemName(TakeCoText(names[0]));
    CoTaskMemFree(names);
    ComPtr<ITask> task;
    // A task that cannot be opened, or that has no boot or logon trigger, is skipped.
    if (FAILED(scheduler->Activate(name.c_str(), IID_ITask, reinterpret_cast<IUnknown**>(task.Put())))) continue;
    if (!StartsAtBootOrLogon(task.Get())) continue;
    TStartupItem item;
    item.Kind = 2;
    item.DisplayName = name;
    item.TaskName = name;
    LPWSTR text = nullptr;
    if (SUCCEEDED(task->GetApplicationName(&text))) item.ProgramPath = TakeCoText(text);
    // text is reset so the pointer freed above is not left in it for the next call.
    text = nullptr;
    if (SUCCEEDED(task->GetParameters(&text))) item.Parameters = TakeCoText(text);
    items_.push_back(std::move(item));
  }
}

bool TStartupHelper::DisableEntry(const TStartupItem& item) {
  switch (item.Kind) {
    // Each through the journal of a running repair, so that an undo can bring the entry back.
    case 0: return JournaledDeleteValue(item.Root, item.KeyPath, item.ValueName);
    // Folder already ends in a backslash, so plain concatenation gives the file's path.
    case 1: return JournaledDeleteFile(item.Folder + item.FileName);
    case 2: return JournaledDeleteTask(item.TaskName);
    default: return false;
  }
}

// Collects afresh and skips the entries IsLeftAloneByRenew reports; each deletion's result is
// ignored.
void DisableAllStartupEntries() {
  TStartupHelper helper;
  helper.CollectStartupEntries();
  // Item(i) is never null here, because i stays below Count().
  for (int i = 0; i < helper.Count(); ++i)
    if (!IsLeftAloneByRenew(*helper.Item(i))) TStartupHelper::DisableEntry(*helper.Item(i));
}

void SetServicesToManual() {
  std::vector<TServiceInfo> services;
  if (!ListServices(services)) return;
  for (const TServiceInfo& service : services) {
    // StartType 2 is automatic start and 3 is manual. Services with a blank image path, any other
    // start type, or those that are Windows' own are left as they are.
    if (TrimText(service.ImagePath).empty() || service.StartType != 2 || IsWindowsService(service)) continue;
    JournaledSetServiceStartType(service.ServiceName, 3, service.Description);
  }
}

void TrimAllWorkingSets() {
  // Only on Windows NT-family systems.
  if (!IsWinNT()) return;
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    // Only the rights the trim needs, and a handle no child inherits.
    UniqueHandle process(OpenProcess(PROCESS_SET_QUOTA | PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
    if (!process) continue;
    // Passing -1 as both sizes asks Windows to remove as many pages as it can from the working
    // set; the result is not checked.
    SetProcessWorkingSetSize(process.Get(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
  }
}

}  // namespace omk
