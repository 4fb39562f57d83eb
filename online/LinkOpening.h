#pragma once
// How the About box, the Like It window and the completion page hand their
// links on: web addresses with the program's address-opening routine, the
// e-mail links directly to the shell's "open" verb, so that they reach the
// mail program even where web addresses go to a browser of the program's choice.
#include <windows.h>

#include <string>

namespace omk {

bool OpenWebLink(HWND owner, const std::wstring& address);
bool OpenMailLink(HWND owner, const std::wstring& mailto);

}  // namespace omk
