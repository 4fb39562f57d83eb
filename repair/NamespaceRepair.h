#pragma once
// Writing back the registration of the shell's desktop namespace entries
// (Recycle Bin, Control Panel, Documents ...) for the running Windows version.
#include <windows.h>

#include <functional>
#include <string>

namespace omk {

// Opens the key with write rights (64-bit view on 64-bit Windows), creating
// it when missing, and writes a string value (name empty: the default value).
// Answers whether the key could be opened.
bool WriteNamespaceValue(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text);

// Seam for tests: Wine's kernel32.dll carries version 10.0 whatever Windows
// it pretends to be. The stand-in answers the first 32-bit file version
// number, or false for a file without version information.
void SetKernel32VersionForTest(std::function<bool(DWORD& versionMS)> reader);

}  // namespace omk
