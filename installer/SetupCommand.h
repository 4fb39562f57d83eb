#pragma once
// The command line of the set-up helper, which the installer and the
// uninstaller run for what their script language cannot do well:
//   register-task PROGRAM        the task that starts PROGRAM elevated
//   remove-task                  that task again, and the program's post-reboot task
//   remove-service NAME [PROGRAM]  stop and remove the service NAME; with
//                                PROGRAM only when the service runs it
//   start-service NAME
#include <string>
#include <vector>

namespace omk {

enum class SetupVerb { None, RegisterTask, RemoveTask, RemoveService, StartService };

struct SetupCommand {
  SetupVerb verb = SetupVerb::None;
  std::wstring service;   // remove-service, start-service
  std::wstring program;   // register-task; remove-service (optional)
};

// Verb None when the arguments are no valid command.
SetupCommand ParseSetupCommand(const std::vector<std::wstring>& args);

}  // namespace omk
