#pragma once
#include <windows.h>

#include <string>

namespace omk {

// Puts text on the clipboard as Unicode text, replacing what it held; false
// when the clipboard could not be opened or written.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);
// The clipboard's Unicode text; empty when it holds none.
std::wstring ClipboardText(HWND owner);

}  // namespace omk
