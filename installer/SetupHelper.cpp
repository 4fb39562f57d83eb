// Entry of the set-up helper (see SetupCommand.h). Answers 0 when the command
// did its work, 1 when it failed, 2 for a command line it does not know.
#include <windows.h>

#include "installer/SetupCommand.h"
#include "installer/SetupServices.h"
#include "installer/SkipUacTask.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnProcess.h"
#include "shell/win/AskTask.h"
#include "shell/win/ComTaskService2.h"

namespace {

// The path as the program later sees its own: long names, not 8.3 ones.
std::wstring LongPath(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 2];
  DWORD length = GetLongPathNameW(path.c_str(), buffer, MAX_PATH * 2);
  if (length == 0 || length >= MAX_PATH * 2) return path;
  return std::wstring(buffer, length);
}

bool Carry(const omk::SetupCommand& command) {
  switch (command.verb) {
    case omk::SetupVerb::RegisterTask:
    case omk::SetupVerb::RemoveTask: {
      omk::ComInit com;
      if (!com.Ok()) return false;
      omk::TaskService2& service = omk::ProcessTaskService2();
      if (command.verb == omk::SetupVerb::RegisterTask) {
        return omk::RegisterSkipUacTask(service, LongPath(command.program));
      }
      // The post-reboot task of a restart the user declined goes too: the
      // program would only have removed it at its next start.
      omk::RemoveAskTask();
      return omk::RemoveSkipUacTask(service);
    }
    case omk::SetupVerb::RemoveService:
      return omk::RemoveOwnService(command.service,
                                   command.program.empty() ? command.program : LongPath(command.program));
    case omk::SetupVerb::StartService:
      return omk::StartInstalledService(command.service);
    case omk::SetupVerb::None:
      break;
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    omk::SetupCommand command = omk::ParseSetupCommand(omk::CommandLineArguments());
    if (command.verb == omk::SetupVerb::None) return 2;
    return Carry(command) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}
