/*
 * Starts a process as the console user, with that user's environment, on the interactive desktop;
 * it is always created suspended and resumed only on request.
 */
#include "forum/service/LaunchInUserSession.h"

#include <userenv.h>

#include "forum/service/ConsoleUser.h"

namespace omk {
namespace {

class EnvironmentBlock {
 public:
  explicit EnvironmentBlock(HANDLE token) {
    // On failure block_ stays null, and the process then gets this process's environment.
    if (!CreateEnvironmentBlock(&block_, token, FALSE)) block_ = nullptr;
  }
  ~EnvironmentBlock() {
    if (block_) DestroyEnvironmentBlock(block_);
  }
  EnvironmentBlock(const EnvironmentBlock&) = delete;
  EnvironmentBlock& operator=(const EnvironmentBlock&) = delete;
  void* Get() const { return block_; }

 private:
  void* block_ = nullptr;
};

}  // namespace

bool LaunchInUserSession(const std::wstring& command_line, bool resume, bool keep_handles,
                         PROCESS_INFORMATION* info) {
  UniqueHandle token = ConsoleUserToken();
  if (!token) return false;
  EnvironmentBlock environment(token.Get());

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
  // lpDesktop takes a writable string, hence the local array.
  wchar_t desktop[] = L"WinSta0\\Default";
  startup.lpDesktop = desktop;

  // CreateProcessAsUserW may write into the command line, so a copy is passed.
  std::wstring command = command_line;
  PROCESS_INFORMATION process = {};
  DWORD flags = CREATE_SUSPENDED | (environment.Get() ? CREATE_UNICODE_ENVIRONMENT : 0);
  if (!CreateProcessAsUserW(token.Get(), nullptr, command.data(), nullptr, nullptr, FALSE, flags,
                            environment.Get(), nullptr, &startup, &process)) {
    return false;
  }
  if (resume) ResumeThread(process.hThread);
  // Without info the handles are closed even when keep_handles is on.
  if (keep_handles && info) {
    *info = process;
  } else {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return true;
}

}  // namespace omk
