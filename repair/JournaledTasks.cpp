/*
 * Reads a Task Scheduler 1.0 work item into text made of escaped "name=value" lines. It can
 * recreate a task from such text, and it deletes a task after appending its definition to the
 * calling thread's journal. SaveTaskDefinition and RestoreTaskDefinition share the item names and
 * the escaping of ItemLine and SplitItems. Triggers travel as hex of their raw TASK_TRIGGER bytes.
 * Each public call opens its own COM scope and scheduler.
 */
#include "repair/JournaledTasks.h"

#include <windows.h>
#include <initguid.h>
#include <mstask.h>

#include <cstring>
#include <vector>

#include "platform/DiagnosticLog.h"
#include "platform/win/Handles.h"
#include "repair/ChangeJournal.h"

namespace omk {
namespace {

bool OpenScheduler(ComPtr<ITaskScheduler>& scheduler) {
  return SUCCEEDED(CoCreateInstance(CLSID_CTaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskScheduler,
                                    reinterpret_cast<void**>(scheduler.Put())));
}

bool OpenTask(ITaskScheduler* scheduler, const std::wstring& name, ComPtr<ITask>& task) {
  return SUCCEEDED(scheduler->Activate(name.c_str(), IID_ITask, reinterpret_cast<IUnknown**>(task.Put())));
}

// The COM string is freed even when hr failed. A failed call or a null text becomes empty, so an
// unreadable property is saved as an empty value.
std::wstring TakeText(HRESULT hr, LPWSTR text) {
  std::wstring result = SUCCEEDED(hr) && text ? text : L"";
  if (text) CoTaskMemFree(text);
  return result;
}

std::wstring TextOf(HRESULT (STDMETHODCALLTYPE ITask::*get)(LPWSTR*), ITask* task) {
  LPWSTR text = nullptr;
  const HRESULT hr = (task->*get)(&text);
  return TakeText(hr, text);
}

// Two lowercase digits per byte, high nibble first: byte 0x3C becomes "3c". Unhex accepts only
// this form.
std::wstring Hex(const void* bytes, size_t length) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text;
  const auto* b = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < length; ++i) {
    text += kDigits[b[i] >> 4];
    text += kDigits[b[i] & 15];
  }
  return text;
}

// The text must be exactly two digits per byte, so a trigger of the wrong size is rejected.
// Uppercase digits fail, and bytes before a bad digit may already be written.
bool Unhex(const std::wstring& text, void* bytes, size_t length) {
  if (text.size() != length * 2) return false;
  auto* b = static_cast<uint8_t*>(bytes);
  for (size_t i = 0; i < length; ++i) {
    unsigned value = 0;
    for (int n = 0; n < 2; ++n) {
      const wchar_t c = text[i * 2 + static_cast<size_t>(n)];
      const int digit = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    b[i] = static_cast<uint8_t>(value);
  }
  return true;
}

// At most 10 digits, so the 64-bit accumulator cannot overflow before the range check.
// "4294967296" passes the length test but is rejected as above 32 bits; empty text, signs and
// spaces fail.
bool ParseUnsigned(const std::wstring& text, DWORD& value) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long number = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    number = number * 10 + static_cast<unsigned>(c - L'0');
  }
  if (number > 0xffffffffull) return false;
  value = static_cast<DWORD>(number);
  return true;
}

// The definition's items: "name=value" pairs, one per line (ChangeRecord.h's
// line form keeps line ends inside a value apart).
struct Item {
  std::wstring Name, Value;
};

// Any line without '=' discards everything read so far, and the empty result makes a restore fail.
// After a backslash, n and r become line breaks and any other character is taken as is, so an
// escaped backslash yields one backslash. A trailing "\n" adds no item, because the loop stops at
// the end of the text.
std::vector<Item> SplitItems(const std::wstring& definition) {
  std::vector<Item> items;
  size_t start = 0;
  while (start < definition.size()) {
    size_t end = definition.find(L'\n', start);
    if (end == std::wstring::npos) end = definition.size();
    const std::wstring line = definition.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find(L'=');
    if (equals == std::wstring::npos) return {};
    std::wstring value;
    for (size_t i = equals + 1; i < line.size(); ++i) {
      if (line[i] == L'\\' && i + 1 < line.size()) {
        ++i;
        value += line[i] == L'n' ? L'\n' : line[i] == L'r' ? L'\r' : line[i];
      } else {
        value += line[i];
      }
    }
    items.push_back({line.substr(0, equals), value});
  }
  return items;
}

// Backslashes are escaped too, so SplitItems reverses this exactly: value "a", line break, "b"
// becomes the line "name=a\nb" with a real line end after it.
std::wstring ItemLine(const wchar_t* name, const std::wstring& value) {
  std::wstring line = std::wstring(name) + L"=";
  for (wchar_t c : value) {
    if (c == L'\n') line += L"\\n";
    else if (c == L'\r') line += L"\\r";
    else if (c == L'\\') line += L"\\\\";
    else line += c;
  }
  return line + L"\n";
}

}  // namespace

// The five text items are always written, possibly empty. Numeric items are written only when
// their getter succeeds, so a restore leaves those at the new task's defaults. A failure to count
// or read any trigger fails the whole save. definition is assigned only on success.
bool SaveTaskDefinition(const std::wstring& name, std::wstring& definition) {
  ComInit com;
  ComPtr<ITaskScheduler> scheduler;
  ComPtr<ITask> task;
  if (!OpenScheduler(scheduler) || !OpenTask(scheduler.Get(), name, task)) return false;
  std::wstring text;
  text += ItemLine(L"program", TextOf(&ITask::GetApplicationName, task.Get()));
  text += ItemLine(L"parameters", TextOf(&ITask::GetParameters, task.Get()));
  text += ItemLine(L"folder", TextOf(&ITask::GetWorkingDirectory, task.Get()));
  text += ItemLine(L"comment", TextOf(&ITask::GetComment, task.Get()));
  text += ItemLine(L"creator", TextOf(&ITask::GetCreator, task.Get()));
  DWORD number = 0;
  if (SUCCEEDED(task->GetFlags(&number))) text += ItemLine(L"flags", std::to_wstring(number));
  if (SUCCEEDED(task->GetPriority(&number))) text += ItemLine(L"priority", std::to_wstring(number));
  if (SUCCEEDED(task->GetMaxRunTime(&number))) text += ItemLine(L"maxruntime", std::to_wstring(number));
  WORD idle = 0, deadline = 0;
  if (SUCCEEDED(task->GetIdleWait(&idle, &deadline)))
    text += ItemLine(L"idle", std::to_wstring(idle) + L"," + std::to_wstring(deadline));
  WORD count = 0;
  if (FAILED(task->GetTriggerCount(&count))) return false;
  for (WORD i = 0; i < count; ++i) {
    ComPtr<ITaskTrigger> trigger;
    TASK_TRIGGER data{};
    // The size field is set before the read and saved with the bytes, so a restore hands
    // SetTrigger a structure with its size already filled in.
    data.cbTriggerSize = sizeof(data);
    if (FAILED(task->GetTrigger(i, trigger.Put())) || FAILED(trigger->GetTrigger(&data))) return false;
    text += ItemLine(L"trigger", Hex(&data, sizeof(data)));
  }
  definition = std::move(text);
  return true;
}

// The text is parsed before the scheduler is touched, so damaged text deletes nothing. After that
// the old task is deleted. The new one is built in memory and stored only by the Save at the end,
// so any later failure leaves neither the old task nor a replacement.
bool RestoreTaskDefinition(const std::wstring& name, const std::wstring& definition) {
  const std::vector<Item> items = SplitItems(definition);
  if (items.empty()) return false;
  ComInit com;
  ComPtr<ITaskScheduler> scheduler;
  if (!OpenScheduler(scheduler)) return false;
  // The result is ignored: having no task of that name yet is the normal case.
  scheduler->Delete(name.c_str());
  ComPtr<ITask> task;
  if (FAILED(scheduler->NewWorkItem(name.c_str(), CLSID_CTask, IID_ITask, reinterpret_cast<IUnknown**>(task.Put()))))
    return false;
  for (const Item& item : items) {
    HRESULT hr = S_OK;
    DWORD number = 0;
    // A numeric item whose value does not parse falls through to the final else, so it fails the
    // restore rather than being skipped.
    if (item.Name == L"program") hr = task->SetApplicationName(item.Value.c_str());
    else if (item.Name == L"parameters") hr = task->SetParameters(item.Value.c_str());
    else if (item.Name == L"folder") hr = task->SetWorkingDirectory(item.Value.c_str());
    else if (item.Name == L"comment") hr = task->SetComment(item.Value.c_str());
    else if (item.Name == L"creator") hr = task->SetCreator(item.Value.c_str());
    else if (item.Name == L"flags" && ParseUnsigned(item.Value, number)) hr = task->SetFlags(number);
    else if (item.Name == L"priority" && ParseUnsigned(item.Value, number)) hr = task->SetPriority(number);
    else if (item.Name == L"maxruntime" && ParseUnsigned(item.Value, number)) hr = task->SetMaxRunTime(number);
    else if (item.Name == L"idle") {
      // The idle item is the two numbers written by SaveTaskDefinition, for example "10,60".
      const size_t comma = item.Value.find(L',');
      DWORD idle = 0, deadline = 0;
      if (comma == std::wstring::npos || !ParseUnsigned(item.Value.substr(0, comma), idle) ||
          !ParseUnsigned(item.Value.substr(comma + 1), deadline))
        return false;
      hr = task->SetIdleWait(static_cast<WORD>(idle), static_cast<WORD>(deadline));
    } else if (item.Name == L"trigger") {
      TASK_TRIGGER data{};
      if (!Unhex(item.Value, &data, sizeof(data))) return false;
      WORD index = 0;
      ComPtr<ITaskTrigger> trigger;
      // Each trigger item creates a new trigger, so triggers come back in their saved order.
      hr = task->CreateTrigger(&index, trigger.Put());
      if (SUCCEEDED(hr)) hr = trigger->SetTrigger(&data);
    } else {
      return false;
    }
    // A property this Task Scheduler cannot set (Wine's has no priority) stays at its default.
    if (hr == E_NOTIMPL) continue;
    if (FAILED(hr)) {
      LogDiagnostic(L"restoring task " + name, L"its " + item.Name + L" could not be set");
      return false;
    }
  }
  // Until this Save the work item exists only in memory; TRUE makes the saved file the task's
  // file.
  ComPtr<IPersistFile> file = task.As<IPersistFile>(IID_IPersistFile);
  return file && SUCCEEDED(file->Save(nullptr, TRUE));
}

bool TaskExists(const std::wstring& name) {
  ComInit com;
  ComPtr<ITaskScheduler> scheduler;
  ComPtr<ITask> task;
  return OpenScheduler(scheduler) && OpenTask(scheduler.Get(), name, task);
}

// The outer ComInit keeps COM initialised for the scheduler used after the journal block. The
// nested ComInit in SaveTaskDefinition and TaskExists sits inside this one.
bool JournaledDeleteTask(const std::wstring& name) {
  ComInit com;
  if (ChangeJournal* journal = CurrentJournal()) {
    ChangeEntry entry;
    entry.Kind = ChangeKind::Task;
    entry.Path = name;
    // When the task cannot be read, the call succeeds only if the task is already gone (nothing to
    // journal or delete). A task that exists but is unreadable is left in place.
    if (!SaveTaskDefinition(name, entry.Definition)) return !TaskExists(name);
    if (!journal->Append(entry)) return false;
  }
  ComPtr<ITaskScheduler> scheduler;
  return OpenScheduler(scheduler) && SUCCEEDED(scheduler->Delete(name.c_str()));
}

}  // namespace omk
