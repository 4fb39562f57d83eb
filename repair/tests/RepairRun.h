#pragma once
// Running one repair in the repair_runner helper under a chosen Windows
// version and reading back what it did.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win/Handles.h"
#include "platform/win/Processes.h"
#include "repair/RepairActions.h"
#include "repair/uPCFixHelper.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk::test {

struct RepairRun {
  int ExitCode = -1;
  std::vector<std::wstring> Commands;  // "run|..." and "start|..." in order
  bool NeedReboot = false;
  bool ChangedNothing = false;
};

inline std::vector<std::wstring> ReadLogLines(const std::wstring& path) {
  std::vector<std::wstring> lines;
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return lines;
  const DWORD size = GetFileSize(file.Get(), nullptr);
  std::wstring text(size / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ReadFile(file.Get(), text.data(), size, &read, nullptr);
  size_t start = 0;
  for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// version as for RunHelperUnder; options as repair_runner takes them.
inline RepairRun RunRepair(const std::wstring& version, const std::wstring& fixType,
                           const std::wstring& options = L"") {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring log = std::wstring(temp) + L"repair_runner.log";
  DeleteFileW(log.c_str());
  RepairRun run;
  run.ExitCode = RunHelperUnder(L"repair_runner.exe", version, L"\"" + log + L"\" " + fixType + L" " + options);
  for (const std::wstring& line : ReadLogLines(log)) {
    if (line.rfind(L"reboot|", 0) == 0)
      run.NeedReboot = line == L"reboot|1";
    else if (line.rfind(L"nothing|", 0) == 0)
      run.ChangedNothing = line == L"nothing|1";
    else
      run.Commands.push_back(line);
  }
  DeleteFileW(log.c_str());
  return run;
}

inline std::wstring Expanded(const wchar_t* text) {
  wchar_t buffer[MAX_PATH];
  const DWORD length = ExpandEnvironmentStringsW(text, buffer, MAX_PATH);
  return length && length <= MAX_PATH ? std::wstring(buffer) : std::wstring(text);
}

// Runs repairs in this process with the console tools recorded, not run.
class RecordingRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RepairActions actions;
    actions.RunHidden = [this](const std::wstring& line, unsigned long limitMs) {
      Commands.push_back(line);
      Limits.push_back(limitMs);
      if (DuringRun) DuringRun(line);
      return ToolResult ? ToolResult(line, limitMs) : 0;
    };
    // The shell is played too: never the test machine's own.
    actions.IsRunning = [this](const std::wstring& name) {
      return _wcsicmp(name.c_str(), L"explorer.exe") == 0 ? ShellRunning : IsProcessRunning(name);
    };
    actions.Start = [this](const std::wstring& path, void*) {
      Commands.push_back(L"start|" + path);
      ShellRunning = true;
      return true;
    };
    SetRepairActionsForTest(actions);
  }
  void TearDown() override { SetRepairActionsForTest({}); }
  void Run(TIssueType type) {
    issue_.FixType = type;
    issue_.DoFix();
  }
  std::vector<std::wstring> Commands;
  std::vector<unsigned long> Limits;  // each command's time limit
  std::function<void(const std::wstring&)> DuringRun;
  bool ShellRunning = true;
  // What a tool answers; empty: 0.
  std::function<int(const std::wstring& line, unsigned long limitMs)> ToolResult;

 private:
  TFixObject issue_;
};

}  // namespace omk::test
