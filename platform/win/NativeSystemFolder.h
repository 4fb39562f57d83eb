#pragma once
// Starting Windows' own tools so that they act on the system itself. On
// 64-bit Windows a 32-bit process that names System32 is sent to the 32-bit
// copies in SysWOW64, which see the 32-bit registry and system folder; the
// native ones are reached through the alias "Sysnative". A tool is always
// named by its full path, in quotes: a bare name is searched first in this
// program's folder and the current folder, where someone may have put a
// program of the same name.
#include <string>

namespace omk {

// The folder of the native system programs as this process reaches it:
// "%windir%\Sysnative" on 64-bit Windows where that alias exists, else the
// system folder.
std::wstring NativeSystemFolder();

// "\"<native system folder>\\<program>\" arguments" (no blank when there are
// no arguments).
std::wstring NativeToolCommand(const std::wstring& program, const std::wstring& arguments);

// The same for the copy of the tool of this process's own kind (on 64-bit
// Windows the 32-bit copy), for work that concerns 32-bit programs.
std::wstring OwnKindToolCommand(const std::wstring& program, const std::wstring& arguments);

// Runs a batch file with the native command processor, its path in quotes
// (blanks in the temporary folder's path are common): no AutoRun commands,
// and the outer quotes of what follows /c are the only ones removed.
std::wstring BatchFileCommand(const std::wstring& batchPath);

}  // namespace omk
