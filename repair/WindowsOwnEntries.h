#pragma once
// What the renew repair leaves alone because Windows itself needs it.
//
// Startup entries that stay:
//  - every value of the RunOnce and RunServicesOnce keys: pending
//    continuations of installers and of Windows' own set-up, which Windows
//    removes by itself after their one run;
//  - every entry (registry value, startup-folder shortcut, scheduled task)
//    whose program is a Windows program (IsWindowsProgram): the security
//    centre's tray (SecurityHealth, %windir%\system32\SecurityHealthSystray.exe),
//    Windows Defender's tray of early Windows 10 (WindowsDefender,
//    %ProgramFiles%\Windows Defender\MSASCuiL.exe), the input-method bar
//    (ctfmon.exe) and whatever else Windows starts from its own folders. For
//    an entry run through rundll32 the library it loads is judged.
// Services that keep their start type (IsWindowsService): those whose program
// is a Windows program, and those the service rule of the system helpers
// counts as Windows' (IsMicrosoftFile: the service host, files of Microsoft,
// files without any maker named, missing files).
#include <string>

#include "platform/win/Services.h"
#include "repair/TStartupHelper.h"

namespace omk {

// Whether a program file lies in one of Windows' own program folders (the
// Windows folder; Windows Defender's folders under both program folders and
// under ProgramData) and its version information names Microsoft as maker,
// company, copyright or trademark. A file elsewhere, a file without version
// information or of another maker is not.
bool IsWindowsProgram(const std::wstring& path);

// Whether the renew repair keeps this startup entry.
bool IsLeftAloneByRenew(const TStartupItem& item);

// Whether the renew repair keeps this service's start type.
bool IsWindowsService(const TServiceInfo& service);

}  // namespace omk
