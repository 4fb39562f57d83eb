#pragma once
// The shell of this process's own session, and its user as the shell runs
// it. A program that runs elevated must not start the shell with its own
// token: the shell, and everything started from the desktop afterwards,
// would run elevated too.
#include <windows.h>

#include <string>

#include "platform/win/Handles.h"

namespace omk {

// The session this process runs in (0 when it cannot be had).
DWORD CurrentSessionId();

// Whether a process of this session whose upper-cased file name contains the
// upper-cased name runs.
bool IsProcessRunningInSession(const std::wstring& name);

// Whether this process runs with the full token of an administrator whose
// session also has a limited one (User Account Control).
bool IsElevated();

// A primary token of the session's user as the shell runs: the token of the
// process that owns the shell window when it is of this session, else of a
// process of this session that belongs to this process's user and is not
// elevated. Empty when there is none (no shell, no such process).
UniqueHandle SessionUserToken();

// Starts the program file (its quoted path as the whole command line) with
// token, without waiting; false when it cannot start.
bool StartProgramWithToken(HANDLE token, const std::wstring& path);

}  // namespace omk
