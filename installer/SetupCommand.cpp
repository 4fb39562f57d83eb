/*
 * Turns the helper's argument list into a SetupCommand: the first argument picks the verb, and the
 * rest must match that verb's operand count exactly and be non-empty where required, else the verb
 * stays None.
 */
#include "installer/SetupCommand.h"

namespace omk {

SetupCommand ParseSetupCommand(const std::vector<std::wstring>& args) {
  SetupCommand command;
  if (args.empty()) return command;
  const std::wstring& verb = args[0];
  // args is non-empty here, so the subtraction cannot wrap.
  const size_t operands = args.size() - 1;
  if (verb == L"register-task" && operands == 1 && !args[1].empty()) {
    command.verb = SetupVerb::RegisterTask;
    command.program = args[1];
  } else if (verb == L"remove-task" && operands == 0) {
    command.verb = SetupVerb::RemoveTask;
  } else if (verb == L"remove-service" && (operands == 1 || operands == 2) && !args[1].empty()) {
    command.verb = SetupVerb::RemoveService;
    command.service = args[1];
    // An empty third argument leaves program empty, which RemoveOwnService takes as removal by
    // name alone.
    if (operands == 2) command.program = args[2];
  } else if (verb == L"start-service" && operands == 1 && !args[1].empty()) {
    command.verb = SetupVerb::StartService;
    command.service = args[1];
  }
  // Verbs compare case-sensitively, so "Remove-Task" gives None.
  return command;
}

}  // namespace omk
