#pragma once
// Writing back the registration of the shell's desktop namespace entries
// (Recycle Bin, Control Panel, Documents ...) for the running Windows version.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace omk {

// Opens the key with write rights (64-bit view on 64-bit Windows), creating
// it when missing, and writes a string value (name empty: the default value).
// Answers whether the key could be opened.
bool WriteNamespaceValue(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text);

// The desktop namespace key, below HKLM (64-bit view on 64-bit Windows).
extern const wchar_t kNamespaceKey[];

// One value the repair writes: the entry's subkey, the value's name (empty:
// the default value) and its text.
struct NamespaceWrite {
  std::wstring Subkey, Name, Text;
};
// The values the repair writes on the running Windows; empty on versions
// that keep their entries elsewhere (Windows 10 and later).
std::vector<NamespaceWrite> NamespaceWritesForThisWindows();

// Seam for tests: Wine's kernel32.dll carries version 10.0 whatever Windows
// it pretends to be. The stand-in answers the first 32-bit file version
// number, or false for a file without version information.
void SetKernel32VersionForTest(std::function<bool(DWORD& versionMS)> reader);

}  // namespace omk
