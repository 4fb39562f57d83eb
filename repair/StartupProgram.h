#pragma once
// Which program a startup entry or service starts, read from the command
// line Windows keeps for it, and whether that program lies in a folder.
#include <string>

namespace omk {

// The program file a command starts: quotes and arguments removed (an
// unquoted path is cut after ".exe"); for a command run through rundll32,
// the library it loads instead, since that is what the entry is about.
// Environment references stay as they are.
std::wstring StartupCommandProgram(const std::wstring& command);

// Whether path names folder itself or something inside it, letter case
// ignored; "C:\WindowsApps" is not inside "C:\Windows". False for an empty
// folder.
bool IsPathInside(const std::wstring& path, const std::wstring& folder);

}  // namespace omk
