#pragma once
// The system's own words for an error code, as people read them in a message.
#include <windows.h>

#include <string>

namespace omk {

// The message Windows has for error, without the line break at its end;
// "Error " and the number when Windows has none.
std::wstring SystemErrorText(DWORD error);

}  // namespace omk
