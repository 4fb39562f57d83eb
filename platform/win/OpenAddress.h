#pragma once
// Opening web addresses and files with the shell.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/AddressOpening.h"

namespace omk {

// Opens text with the shell verb "open", shown normally; nothing for blank
// text. On Windows 8 and later an address containing "http" goes to the
// classic browser. Returns whether the shell accepted it.
bool OpenAddress(HWND owner, const std::wstring& text);
// Hands text to the shell's verb "open" as it is, never to a browser of the
// program's choice (mail links go to the mail program this way); nothing
// for blank text. Returns whether the shell accepted it.
bool OpenWithShell(HWND owner, const std::wstring& text);
// For addresses that come from outside the program (server replies, news,
// update and advertisement documents, web pages): opened only when they are
// http or https addresses.
bool OpenOutsideAddress(HWND owner, const std::wstring& text);

// Seam for tests: receives what would be handed to the shell instead of the
// shell; returns the shell's answer. An empty function restores the shell.
using ShellOpenCall = std::function<bool(HWND owner, const std::wstring& file, const std::wstring& parameters)>;
void SetShellOpenCallForTest(ShellOpenCall call);

}  // namespace omk
