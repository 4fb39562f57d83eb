/*
 * Turns the arguments of a command-line start into one CommandRequest in a single pass. Each
 * switch either sets the mode, joins /undo with /list, or sets a flag, and plain words are kept as
 * names only after /fix or a first /undo. The first unknown or conflicting argument ends the parse
 * with a Bad request carrying one sentence. After the loop, the combinations are checked as a
 * whole. Nothing here prints; the caller shows the error and the usage text.
 */
#include "shell/CommandLineRequest.h"

#include "platform/TextCase.h"
#include "shell/StartupDecision.h"

namespace omk {
namespace {

// Every failure returns through here, so a Bad request keeps the default flags and no names, and
// only its error text says what went wrong.
CommandRequest Bad(std::wstring why) {
  CommandRequest request;
  request.mode = CommandMode::Bad;
  request.error = std::move(why);
  return request;
}

// A lone "/" is not a switch, so it falls to the name handling and is refused unless /fix or /undo
// came before it.
bool IsSwitchText(const std::wstring& argument) { return argument.size() > 1 && argument[0] == L'/'; }

}  // namespace

// The elevated restart passes "/" followed by the elevation marker as its first argument; that
// start looks like a switch but must reach the normal window startup, so it is excluded here.
bool IsCommandLineStart(const std::vector<std::wstring>& arguments) {
  return !arguments.empty() && IsSwitchText(arguments[0]) &&
         arguments[0] != std::wstring(L"/") + kElevationMarker;
}

CommandRequest ParseCommandLine(const std::vector<std::wstring>& arguments) {
  CommandRequest request;
  bool modeGiven = false;
  // A mode may be repeated ("/scan /scan") but not changed: a second, different mode makes setMode
  // return false, which the loop reports as a combination error.
  auto setMode = [&](CommandMode mode) {
    if (modeGiven && request.mode != mode) return false;
    request.mode = mode;
    modeGiven = true;
    return true;
  };
  // "/undo" and "/list" together ask for the list of recorded runs.
  auto joinUndoList = [&](CommandMode other, CommandMode own) {
    // Works in either order and tolerates repeats. After /undo, a /list calls joinUndoList(Undo,
    // List), sees mode Undo and switches to UndoList; a further /undo or /list then finds UndoList
    // and keeps it instead of failing.
    if (modeGiven && (request.mode == other || request.mode == CommandMode::UndoList)) {
      request.mode = CommandMode::UndoList;
      return true;
    }
    return setMode(own);
  };
  for (const std::wstring& argument : arguments) {
    if (!IsSwitchText(argument)) {
      // After /fix every plain word is a name; /undo takes at most one, so "/undo A B" is refused
      // on B.
      if (modeGiven && request.mode == CommandMode::Fix) {
        request.names.push_back(argument);
        continue;
      }
      if (modeGiven && request.mode == CommandMode::Undo && request.names.empty()) {
        request.names.push_back(argument);
        continue;
      }
      if (modeGiven && request.mode == CommandMode::Undo) return Bad(L"/undo takes one run at a time.");
      return Bad(L"\"" + argument + L"\" is not a switch; only /fix and /undo take names.");
    }
    // The case is folded only for matching; the error messages quote the argument as typed.
    const std::wstring word = FoldCase(argument);
    bool known = true;
    if (word == L"/help" || word == L"/?")
      known = setMode(CommandMode::Help);
    else if (word == L"/list")
      known = joinUndoList(CommandMode::Undo, CommandMode::List);
    else if (word == L"/undo")
      known = joinUndoList(CommandMode::List, CommandMode::Undo);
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
    // known is false only when setMode or joinUndoList refused a change of mode.
    if (!known) return Bad(L"\"" + argument + L"\" cannot be combined with the switch before it.");
  }
  // A bare "/json" becomes a scan, while "/elevate" alone has no mode and is refused.
  if (!modeGiven) {
    if (!request.json) return Bad(L"No command given.");
    request.mode = CommandMode::Scan;
  }
  if (request.mode == CommandMode::Fix && request.names.empty())
    return Bad(L"/fix needs the names of the problems to repair (see /list).");
  if (request.mode == CommandMode::UndoList && !request.names.empty())
    return Bad(L"/undo /list lists every recorded run and takes no run.");
  // These checks run after the loop, so a flag may come before or after its mode switch: "/json
  // /fix A" and "/fix A /json" are both accepted.
  if (request.elevate && request.mode != CommandMode::Fix && request.mode != CommandMode::Undo)
    return Bad(L"/elevate goes only with /fix or /undo.");
  if (request.json && request.mode != CommandMode::Scan && request.mode != CommandMode::Fix)
    return Bad(L"/json goes only with /scan or /fix.");
  return request;
}

std::wstring CommandLineUsage() {
  return L"Usage: OrvelMendkit.exe /scan [/json] | /fix NAME... [/json] [/elevate] | /undo [RUN] [/elevate]\r\n"
         L"                        | /undo /list | /list | /help\r\n"
         L"  /scan       checks for every problem and prints its name, title, state and evidence\r\n"
         L"  /json       prints one JSON array of {\"name\", \"title\", \"state\", \"evidence\"} objects;\r\n"
         L"              with /fix each object also holds \"run\" and \"changes\" (what the repair changed)\r\n"
         L"  /fix        repairs the named problems unattended, prints what each changed and the run\r\n"
         L"              that recorded it, and checks each again\r\n"
         L"  /undo       puts back what the newest recorded run changed, or the run RUN (as /fix and\r\n"
         L"              /undo /list print it, e.g. 20261213-150301-120); a run that a later run has\r\n"
         L"              changed the same places since is not undone (exit code 4): undo the later one first\r\n"
         L"  /undo /list prints every recorded run, newest first: RUN, date, problem, number of changes\r\n"
         L"  /elevate    with /fix or /undo: asks for administrator rights when they are needed\r\n"
         L"  /list       prints the name and title of every problem\r\n"
         L"  /help       prints this text\r\n"
         L"Exit codes: 0 all fixed, nothing found, undone or nothing to undo; 1 something still present\r\n"
         L"or not put back; 2 bad arguments or unknown run; 3 not elevated where a repair or undo needs it;\r\n"
         L"4 undo refused because a later run changed the same places.\r\n";
}

}  // namespace omk
