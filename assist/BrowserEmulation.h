#pragma once
// The browser emulation value: makes the browser control render pages in
// the mode of the installed Internet Explorer instead of its old default.
// A DWORD under HKLM\SOFTWARE\Microsoft\Internet Explorer\MAIN\FeatureControl\
// FEATURE_BROWSER_EMULATION, named after the running executable's file name.
#include <windows.h>

#include <string>

namespace omk {

// The value for a major version of Internet Explorer: 8000 ... 12000 for 8
// to 12; 0 (write nothing) for any other.
DWORD BrowserEmulationValue(int majorVersion);
// The major version of "%programfiles%\internet explorer\IEXPLORE.EXE"
// (the high word of the file version's most significant half); 0 when the
// file or its version is missing.
int InstalledExplorerMajorVersion();
// Writes the value for exeName when the version calls for one and the key
// can be opened with full access (created when missing). False when nothing
// was written.
bool WriteBrowserEmulation(const std::wstring& exeName, int majorVersion);

}  // namespace omk
