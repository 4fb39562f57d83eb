/*
 * An in-memory TaskService2 keeps tasks in a map from folder path to task list, starting with only
 * the root folder "\\", and records created folders, deleted folders and deleted tasks (as
 * "folder|name") for tests to inspect. Connect counts its calls and succeeds only while reachable
 * is true. RegisterTask overwrites a task of the same name in place or appends a new one, and
 * fails for a folder that does not exist. Add seeds tasks directly and records nothing.
 */
#pragma once
// A stand-in for the Task Scheduler 2.0 service that keeps tasks in memory and
// records what was registered, with every property of the definition.
#include <map>
#include <string>
#include <vector>

#include "shell/TaskScheduler2.h"

namespace omk {

class RecordingTaskService2 : public TaskService2 {
 public:
  struct Task {
    std::wstring name;
    // Copied from the definition's action_path on registration, so FirstActionPath returns it
    // unchanged.
    std::wstring action_path;  // empty: no executable action
    TaskDefinition2 definition;
    long flags = 0;
    long logon_type = 0;
  };

  bool reachable = true;
  int connect_calls = 0;
  // The root entry exists from the start, so FolderExists(L"\\") is true and tasks can be
  // registered there without CreateFolder.
  std::map<std::wstring, std::vector<Task>> folders{{L"\\", {}}};
  std::vector<std::wstring> created_folders;
  std::vector<std::wstring> deleted;
  std::vector<std::wstring> deleted_folders;

  bool Connect() override {
    ++connect_calls;
    return reachable;
  }
  bool FolderExists(const std::wstring& folder) override { return folders.count(folder) != 0; }
  bool CreateFolder(const std::wstring& folder) override {
    created_folders.push_back(folder);
    // operator[] adds an empty folder only when absent and keeps the tasks of an existing one; the
    // call succeeds and is recorded even for a duplicate.
    folders[folder];
    return true;
  }
  bool DeleteFolder(const std::wstring& folder) override {
    auto it = folders.find(folder);
    // The root and any folder that still holds tasks are refused, and so is an unknown folder.
    if (folder == L"\\" || it == folders.end() || !it->second.empty()) return false;
    folders.erase(it);
    deleted_folders.push_back(folder);
    return true;
  }
  bool TaskNames(const std::wstring& folder, std::vector<std::wstring>* names) override {
    auto it = folders.find(folder);
    if (it == folders.end()) return false;
    names->clear();
    for (const auto& t : it->second) names->push_back(t.name);
    return true;
  }
  std::wstring FirstActionPath(const std::wstring& folder, const std::wstring& name) override {
    // Indexing with an unknown folder adds it as an empty entry, which FolderExists reports
    // afterwards; DeleteTask does the same.
    for (const auto& t : folders[folder])
      if (t.name == name) return t.action_path;
    return L"";
  }
  bool DeleteTask(const std::wstring& folder, const std::wstring& name) override {
    auto& tasks = folders[folder];
    for (auto it = tasks.begin(); it != tasks.end(); ++it) {
      if (it->name == name) {
        tasks.erase(it);
        deleted.push_back(folder + L"|" + name);
        return true;
      }
    }
    return false;
  }
  bool RegisterTask(const std::wstring& folder, const std::wstring& name, const TaskDefinition2& definition,
                    long flags, long logon_type) override {
    auto it = folders.find(folder);
    if (it == folders.end()) return false;
    Task t{name, definition.action_path, definition, flags, logon_type};
    for (auto& existing : it->second) {
      if (existing.name == name) {
        existing = t;
        return true;
      }
    }
    it->second.push_back(t);
    return true;
  }

  // Creates the folder if needed and leaves definition, flags and logon type at their defaults.
  void Add(const std::wstring& folder, const std::wstring& name, const std::wstring& action_path) {
    Task t;
    t.name = name;
    t.action_path = action_path;
    folders[folder].push_back(t);
  }
};

}  // namespace omk
