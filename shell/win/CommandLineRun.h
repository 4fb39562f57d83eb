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

// How a run learns whether it holds administrator rights and asks for them.
struct CommandLineElevation {
  std::function<bool()> IsElevated;
  // Runs this program again with parameters (quoted arguments) through the
  // system's elevation prompt and waits for it: its exit code, or -1 when the
  // rights were not granted.
  std::function<int(const std::wstring& parameters)> RunElevated;
};

// The system's: the process token's membership and the "runas" verb.
CommandLineElevation SystemElevation();

// Carries out the arguments (without the program name); the exit code
// (kExitDone and friends of CommandLineRequest.h).
int RunCommandLine(const std::vector<std::wstring>& arguments,
                   const CommandLineElevation& elevation = SystemElevation());

}  // namespace omk
