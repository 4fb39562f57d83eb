// Runs one catalogue repair through the engine under whatever Windows version
// Wine reports for this program, with the console tools and the shell process
// played by a recorder, and writes what happened to a log file.
//   repair_runner LOGFILE FIXTYPE [options]
//     --kernel HEX     kernel32.dll's first file version number (e.g. 00060001)
//     --kernel none    kernel32.dll without version information
//     --no-shell       no shell process runs at the start
//     --real-tools     run the console tools for real (still recorded)
// Log lines (UTF-16): "run|COMMAND", "user|taken" (the session user's token
// was asked for), "start|PATH|user" or "start|PATH|no user" (whether that
// token was handed over), finally "reboot|0" or "reboot|1".
//   repair_runner LOGFILE restorepoint
//     creates a restore point with System Restore played by a stand-in that succeeds
//   repair_runner LOGFILE restoresupported
//     exit code 0 when System Restore is supported on this Windows, 1 when not
// Exit code 0 when the repair ran, 2 for bad arguments.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win/Handles.h"
#include "repair/NamespaceRepair.h"
#include "platform/win/Processes.h"
#include "repair/RepairActions.h"
#include "repair/USysRestoreFuns.h"
#include "repair/uPCFixHelper.h"

namespace {

std::wstring g_log;

void Log(const std::wstring& line) {
  omk::UniqueHandle file(CreateFileW(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr));
  const std::wstring text = line + L"\n";
  DWORD written = 0;
  WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
}

int Run(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  g_log = argv[1];
  if (std::wstring(argv[2]) == L"restorepoint") {
    omk::RestoreCalls calls;
    calls.SetRestorePoint = [](RESTOREPOINTINFOW*, STATEMGRSTATUS* status) {
      status->nStatus = 0;
      return TRUE;
    };
    omk::SetRestoreCallsForTest(calls);
    int64_t sequence = 0;
    return omk::CreateRestorePoint(L"Created by Orvel Mendkit", sequence) == 0 ? 0 : 1;
  }
  if (std::wstring(argv[2]) == L"restoresupported") return omk::IsRestoreSupported() ? 0 : 1;
  const omk::TIssueType type = omk::ParseIssueType(argv[2]);
  if (type == omk::itUnknown) return 2;
  bool shellRunning = true, realTools = false;
  for (int i = 3; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--no-shell") {
      shellRunning = false;
    } else if (option == L"--real-tools") {
      realTools = true;
    } else if (option == L"--kernel" && i + 1 < argc) {
      const std::wstring value = argv[++i];
      if (value == L"none") {
        omk::SetKernel32VersionForTest([](DWORD&) { return false; });
      } else {
        const DWORD number = wcstoul(value.c_str(), nullptr, 16);
        omk::SetKernel32VersionForTest([number](DWORD& versionMS) {
          versionMS = number;
          return true;
        });
      }
    } else {
      return 2;
    }
  }
  omk::RepairActions actions;
  actions.RunHidden = [&](const std::wstring& line, unsigned long limitMs) {
    Log(L"run|" + line);
    if (line.find(L"\\taskkill.exe\" ") != std::wstring::npos) shellRunning = false;
    return realTools ? omk::RunHiddenForReal(line, limitMs) : 0;
  };
  actions.IsRunning = [&](const std::wstring& name) {
    if (_wcsicmp(name.c_str(), L"explorer.exe") == 0) return shellRunning;
    return omk::IsProcessRunning(name);
  };
  actions.Start = [&](const std::wstring& path, void* userToken) {
    Log(L"start|" + path + (userToken ? L"|user" : L"|no user"));
    shellRunning = true;
    return true;
  };
  // The session's user is played by this process's own token, taken in order.
  actions.TakeUserToken = [&]() -> void* {
    Log(L"user|taken");
    HANDLE own = nullptr, primary = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &own)) return nullptr;
    DuplicateTokenEx(own, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &primary);
    CloseHandle(own);
    return primary;
  };
  omk::SetRepairActionsForTest(actions);

  omk::TFixObject issue;
  issue.FixType = type;
  issue.NeedReboot = true;  // the catalogue's value for most repairs
  issue.DoFix();
  Log(std::wstring(L"reboot|") + (issue.NeedReboot ? L"1" : L"0"));
  Log(std::wstring(L"nothing|") + (issue.ChangedNothing ? L"1" : L"0"));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    return Run(argc, argv);
  } catch (...) {
    return 3;
  }
}
