#include "shell/CommandLineRequest.h"

#include "platform/TextCase.h"
#include "shell/StartupDecision.h"

namespace omk {
namespace {

CommandRequest Bad(std::wstring why) {
  CommandRequest request;
  request.mode = CommandMode::Bad;
  request.error = std::move(why);
  return request;
}

bool IsSwitchText(const std::wstring& argument) { return argument.size() > 1 && argument[0] == L'/'; }

}  // namespace

bool IsCommandLineStart(const std::vector<std::wstring>& arguments) {
  return !arguments.empty() && IsSwitchText(arguments[0]) &&
         arguments[0] != std::wstring(L"/") + kElevationMarker;
}

CommandRequest ParseCommandLine(const std::vector<std::wstring>& arguments) {
  CommandRequest request;
  bool modeGiven = false;
  auto setMode = [&](CommandMode mode) {
    if (modeGiven && request.mode != mode) return false;
    request.mode = mode;
    modeGiven = true;
    return true;
  };
  for (const std::wstring& argument : arguments) {
    if (!IsSwitchText(argument)) {
      if (request.mode != CommandMode::Fix || !modeGiven)
        return Bad(L"\"" + argument + L"\" is not a switch; only /fix takes names.");
      request.names.push_back(argument);
      continue;
    }
    const std::wstring word = FoldCase(argument);
    bool known = true;
    if (word == L"/help" || word == L"/?")
      known = setMode(CommandMode::Help);
    else if (word == L"/list")
      known = setMode(CommandMode::List);
    else if (word == L"/scan")
      known = setMode(CommandMode::Scan);
    else if (word == L"/fix")
      known = setMode(CommandMode::Fix);
    else if (word == L"/json")
      request.json = true;
    else if (word == L"/elevate")
      request.elevate = true;
    else
      return Bad(L"Unknown switch \"" + argument + L"\".");
    if (!known) return Bad(L"\"" + argument + L"\" cannot be combined with the switch before it.");
  }
  if (!modeGiven) {
    if (!request.json) return Bad(L"No command given.");
    request.mode = CommandMode::Scan;
  }
  if (request.mode == CommandMode::Fix && request.names.empty())
    return Bad(L"/fix needs the names of the problems to repair (see /list).");
  if (request.elevate && request.mode != CommandMode::Fix) return Bad(L"/elevate goes only with /fix.");
  if (request.json && request.mode != CommandMode::Scan && request.mode != CommandMode::Fix)
    return Bad(L"/json goes only with /scan or /fix.");
  return request;
}

std::wstring CommandLineUsage() {
  return L"Usage: OrvelMendkit.exe /scan [/json] | /fix NAME... [/json] [/elevate] | /list | /help\r\n"
         L"  /scan     checks for every problem and prints its name, title, state and evidence\r\n"
         L"  /json     prints one JSON array of {\"name\", \"title\", \"state\", \"evidence\"} objects\r\n"
         L"  /fix      repairs the named problems unattended and checks each again\r\n"
         L"  /elevate  with /fix: asks for administrator rights when a repair needs them\r\n"
         L"  /list     prints the name and title of every problem\r\n"
         L"  /help     prints this text\r\n"
         L"Exit codes: 0 all fixed or nothing found, 1 something still present, 2 bad arguments,\r\n"
         L"3 not elevated where a repair needs it.\r\n";
}

}  // namespace omk
