#pragma once
#include <string>

namespace omk {

// The program's version text: major, ".", minor and release run together,
// ".", build. File version 1.4.6.65 gives "1.46.65".
std::wstring FormatVersionText(unsigned major, unsigned minor, unsigned release, unsigned build);

}  // namespace omk
