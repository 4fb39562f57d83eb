#pragma once
// Facts about the running Windows, determined once per run.
#include <string>

namespace omk {

// Whether this 32-bit process runs under 64-bit emulation on an x64 or
// Itanium processor.
bool IsWin64();
bool IsWinNT();
// Windows major version above 5.
bool IsVistaOrLater();
// Windows 6.2 or later within major version 6 (and any later major version).
bool IsWin8OrLater();
// 64-bit Windows 6.0 or 5.2, where "Wow6432Node" paths are opened in the
// 32-bit registry view.
bool UsesWow32View();

struct WindowsVersion {
  unsigned Major = 0, Minor = 0, Build = 0;
};
// The version Windows reports for this process (not the compatibility-shimmed one).
WindowsVersion CurrentWindowsVersion();

// The user's application data folder with a trailing backslash; empty when
// Windows gives none.
std::wstring AppDataFolder();

}  // namespace omk
