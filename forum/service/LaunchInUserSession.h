#pragma once
#include <windows.h>

#include <string>

namespace omk {

// Starts a program in the session of the user at the physical console, as
// that user (with the user's own token and environment), on the interactive
// desktop. command_line must name the program first, quoted when its path
// holds blanks. With nobody logged on at the console nothing is started.
// With resume off the process stays suspended; with keep_handles on, the
// process and thread handles are handed back in *info (the caller closes
// them). Answers whether the process was created.
bool LaunchInUserSession(const std::wstring& command_line, bool resume, bool keep_handles,
                         PROCESS_INFORMATION* info = nullptr);

}  // namespace omk
