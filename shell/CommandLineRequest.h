#pragma once
// What a command-line run of the main program is asked to do. Such a run
// prints to the calling console and opens no window; it is recognised by its
// first argument, a switch starting with "/" (other than the elevation
// marker the program passes to itself). Kept free of the Windows API.
#include <string>
#include <vector>

namespace omk {

enum class CommandMode { Help, List, Scan, Fix, Undo, UndoList, Bad };

struct CommandRequest {
  CommandMode mode = CommandMode::Help;
  bool json = false;     // /json: one JSON array in place of text
  bool elevate = false;  // /elevate: a repair or undo that needs it may ask for administrator rights
  std::vector<std::wstring> names;  // /fix: the issues' names, as typed; /undo: the run, when named
  std::wstring error;               // Bad: what is wrong, one sentence
};

// The exit codes of a command-line run.
constexpr int kExitDone = 0;          // all fixed, or nothing found
constexpr int kExitStillPresent = 1;  // a problem is present, or still present after its repair
constexpr int kExitBadArguments = 2;
constexpr int kExitNotElevated = 3;   // a repair needs administrator rights the run does not have
constexpr int kExitUndoRefused = 4;   // /undo RUN: a later run changed the same places since

// Whether the arguments (without the program name) ask for a command-line run.
bool IsCommandLineStart(const std::vector<std::wstring>& arguments);

// The request of a command-line start. Switches are matched in any letter
// case; "/json" alone means "/scan /json"; "/undo /list" lists the recorded
// runs instead of undoing one.
CommandRequest ParseCommandLine(const std::vector<std::wstring>& arguments);

// The usage text printed by /help and after bad arguments.
std::wstring CommandLineUsage();

}  // namespace omk
