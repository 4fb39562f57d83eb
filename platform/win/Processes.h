#pragma once
// Starting programs and waiting for them.
#include <windows.h>

#include <string>

namespace omk {

constexpr size_t kMaxRunCommandLength = 512;

// Runs commandLine (at most 512 characters) in a new console with the given
// show mode and waits for it, handling sent and paint messages meanwhile.
// Returns its exit code, or -1 when it cannot be started or the command line
// is longer than 512 characters.
int RunAndWait(const std::wstring& commandLine, WORD showMode);
// Starts the program file itself, without arguments, as a new process group;
// waits without limit for it when wait is true. False when it cannot start.
bool StartProgram(const std::wstring& path, bool wait);
// Whether the upper-cased file name of any running process contains the
// upper-cased name.
bool IsProcessRunning(const std::wstring& name);
// Whether the job still holds a process; false also when it cannot be asked,
// so that a broken job never keeps a caller waiting for ever.
bool JobHasProcesses(HANDLE job);

}  // namespace omk
