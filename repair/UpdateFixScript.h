#pragma once
// The batch file that resets the Windows Update components.
#include <string>

namespace omk {

// The whole script as 8-bit text in the system's code page, CR LF after each line.
std::string UpdateFixScriptBytes();

}  // namespace omk
