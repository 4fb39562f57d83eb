#pragma once
// The command-line run of the main program: scanning for the catalogue's
// problems, repairing the named ones unattended and checking each again,
// undoing recorded repair runs, listing them. It prints to the calling
// console, opens no window, ignores the running instance and takes no part
// in the start after a restart.
#include <functional>
#include <string>
#include <vector>

namespace omk {

// What a run takes from the process it runs in: the program folder (its
// languages, and the data folder beside it or in the application data),
// whether it holds administrator rights, and how it asks for them.
struct CommandLineHost {
  std::wstring ProgramFolder;  // with a trailing backslash
  std::function<bool()> IsElevated;
  // Runs this program again with parameters (quoted arguments) through the
  // system's elevation prompt and waits for it: its exit code, or -1 when the
  // rights were not granted.
  std::function<int(const std::wstring& parameters)> RunElevated;
};

// The running program's: its own folder, the process token's membership
// and the "runas" verb.
CommandLineHost ProgramHost();

// Carries out the arguments (without the program name); the exit code
// (kExitDone and friends of CommandLineRequest.h).
int RunCommandLine(const std::vector<std::wstring>& arguments, const CommandLineHost& host = ProgramHost());

}  // namespace omk
