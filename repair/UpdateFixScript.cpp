#include "repair/UpdateFixScript.h"

#include <windows.h>

namespace omk {
namespace {

// The old backups are removed (rd) before new ones are made (ren), so that a
// second run of the repair can rename again. The INF copies of installed
// third-party drivers (inf\oem*) are none of the update components' business
// and stay: without them those drivers cannot be reinstalled or repaired.
// Nobody can answer the hidden window's questions: "net stop" is told to stop
// dependent services too instead of asking whether it may.
const wchar_t* const kLines[] = {
    L"@echo off",
    L"net stop bits /y",
    L"net stop cryptsvc /y",
    L"net stop wuauserv /y",
    L"attrib -s -h %windir%\\system32\\catroot2",
    L"rd /s /q %systemroot%\\softwaredistribution.old",
    L"rd /s /q %systemroot%\\System32\\Catroot2.old",
    L"ren %systemroot%\\softwaredistribution softwaredistribution.old",
    L"ren %systemroot%\\System32\\Catroot2 catroot2.old",
    L"del /A/S %systemroot%\\system32\\CatRoot\\{127D0A1D-4EF2-11D1-8608-00C04FC295EE}\\tmp*.cat",
    L"del /A/S %systemroot%\\system32\\CatRoot\\{F750E6C3-38EE-11D1-85E5-00C04FC295EE}\\tmp*.cat",
    L"del /A/S %systemroot%\\System32\\CatRoot\\{F750E6C3-38EE-11D1-85E5-00C04FC295EE}\\kb*.cat",
    L"del /A/S %systemroot%\\System32\\CatRoot\\{127D0A1D-4EF2-11D1-8608-00C04FC295EE}\\kb*.cat",
    L"regsvr32 /u /s softpub.dll",
    L"regsvr32 /u /s wintrust.dll",
    L"regsvr32 /u /s dssenh.dll",
    L"regsvr32 /u /s rsaenh.dll",
    L"regsvr32 /u /s mssip32.dll",
    L"regsvr32 /u /s cryptdlg.dll",
    L"regsvr32 /s softpub.dll",
    L"regsvr32 /s wintrust.dll",
    L"regsvr32 /s dssenh.dll",
    L"regsvr32 /s rsaenh.dll",
    L"regsvr32 /s mssip32.dll",
    L"regsvr32 /s cryptdlg.dll",
    L"attrib -s -h %windir%",
    L"attrib -s -h %windir%\\system32",
    L"sc config wuauserv start= auto",
    L"sc config bits start= auto",
    L"sc config cryptsvc start= auto",
    L"net start bits",
    L"net start cryptsvc",
    L"net start wuauserv",
};

}  // namespace

std::string UpdateFixScriptBytes() {
  std::wstring text;
  for (const wchar_t* line : kLines) text += std::wstring(line) + L"\r\n";
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace omk
