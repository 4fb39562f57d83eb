#pragma once
// The command-line run of the main program: scanning for the catalogue's
// problems, repairing the named ones unattended and checking each again,
// listing them. It prints to the calling console, opens no window, ignores
// the running instance and takes no part in the start after a restart.
#include <string>
#include <vector>

namespace omk {

// Carries out the arguments (without the program name); the exit code
// (kExitDone and friends of CommandLineRequest.h).
int RunCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace omk
