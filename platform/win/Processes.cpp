#include "platform/win/Processes.h"

#include <tlhelp32.h>

#include <vector>

#include "platform/win/Handles.h"
#include "platform/TextCase.h"

namespace omk {
namespace {

// Waits for the process while the thread keeps answering sent messages and
// painting its windows, so that a window of this thread does not freeze.
void WaitPumpingPaint(HANDLE process) {
  for (;;) {
    DWORD rc = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_SENDMESSAGE | QS_PAINT);
    if (rc != WAIT_OBJECT_0 + 1) return;  // ended, or the wait failed
    MSG msg;
    // Peeking also delivers the sent messages.
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

}  // namespace

int RunAndWait(const std::wstring& commandLine, WORD showMode) {
  // A longer line would be cut and run as a different command.
  if (commandLine.size() > kMaxRunCommandLength) return -1;
  std::vector<wchar_t> buffer(kMaxRunCommandLength + 1, L'\0');
  std::copy(commandLine.begin(), commandLine.end(), buffer.begin());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showMode;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE,
                      nullptr, nullptr, &startup, &info))
    return -1;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  WaitPumpingPaint(process.Get());
  DWORD code = 0;
  if (!GetExitCodeProcess(process.Get(), &code)) return -1;
  return static_cast<int>(code);
}

bool StartProgram(const std::wstring& path, bool wait) {
  if (path.empty()) return false;
  // The program's own quoted path as the command line, so that it sees its
  // name as the first argument and nothing else.
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info))
    return false;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  if (wait) WaitForSingleObject(process.Get(), INFINITE);
  return true;
}

bool IsProcessRunning(const std::wstring& name) {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (ContainsNoCase(entry.szExeFile, name)) return true;
  }
  return false;
}

bool JobHasProcesses(HANDLE job) {
  JOBOBJECT_BASIC_PROCESS_ID_LIST list{};  // room for one identifier
  if (QueryInformationJobObject(job, JobObjectBasicProcessIdList, &list, sizeof(list), nullptr))
    return list.NumberOfAssignedProcesses > 0;
  return GetLastError() == ERROR_MORE_DATA;
}

}  // namespace omk
