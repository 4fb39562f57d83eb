#pragma once
// Facts about the running program itself.
#include <string>
#include <vector>

namespace omk {

// Full path of the running executable; empty when Windows cannot tell.
std::wstring ExecutablePath();
// Its folder with a trailing backslash; empty when unknown.
std::wstring ExecutableFolder();
// The program's arguments without its own name, split as Windows splits them.
std::vector<std::wstring> CommandLineArguments();

}  // namespace omk
