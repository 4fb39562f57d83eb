/*
 * Answers questions about the running Windows; each answer is computed on the first call and
 * cached in a function-local static. The version comes from RtlGetVersion when that function is
 * present, with GetVersionExW as the fallback. The version helpers compare its major and minor
 * numbers.
 */
#include "platform/win/WindowsFacts.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/PathText.h"

namespace omk {
namespace {

bool DetectWin64() {
  // The two functions are looked up by name, so the program still loads on systems that lack them;
  // if either is missing, the answer is false.
  HMODULE kernel = GetModuleHandleW(L"KERNEL32.DLL");
  if (!kernel) return false;
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(GetProcAddress(kernel, "IsWow64Process"));
  auto nativeInfo = reinterpret_cast<GetNativeSystemInfoFn>(GetProcAddress(kernel, "GetNativeSystemInfo"));
  if (!isWow64 || !nativeInfo) return false;
  BOOL wow64 = FALSE;
  // A process that is not running under WOW64 answers false here.
  if (!isWow64(GetCurrentProcess(), &wow64) || !wow64) return false;
  SYSTEM_INFO info{};
  nativeInfo(&info);
  // Under WOW64, GetNativeSystemInfo reports the real processor rather than the emulated x86.
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

WindowsVersion DetectVersion() {
  // GetVersionEx caps the answer at 6.2 for programs without a manifest that
  // names later systems; RtlGetVersion does not.
  WindowsVersion v;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion")) : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // RtlGetVersion returns 0 (STATUS_SUCCESS) when it succeeds.
  if (rtlGetVersion && rtlGetVersion(&info) == 0) {
    v.Major = info.dwMajorVersion;
    v.Minor = info.dwMinorVersion;
    v.Build = info.dwBuildNumber;
    return v;
  }
  if (GetVersionExW(&info)) {
    v.Major = info.dwMajorVersion;
    v.Minor = info.dwMinorVersion;
    v.Build = info.dwBuildNumber;
  }
  return v;
}

bool DetectWinNT() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // VER_PLATFORM_WIN32_NT separates NT-based systems from the Windows 9x family.
  return GetVersionExW(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

bool IsWin64() {
  static const bool value = DetectWin64();
  return value;
}

bool IsWinNT() {
  static const bool value = DetectWinNT();
  return value;
}

WindowsVersion CurrentWindowsVersion() {
  static const WindowsVersion value = DetectVersion();
  return value;
}

bool IsVistaOrLater() { return CurrentWindowsVersion().Major > 5; }

bool IsWin8OrLater() {
  const WindowsVersion v = CurrentWindowsVersion();
  // For example, 6.1 gives false, while 6.2 and 10.0 give true.
  return v.Major > 6 || (v.Major == 6 && v.Minor > 1);
}

bool UsesWow32View() {
  const WindowsVersion v = CurrentWindowsVersion();
  // Only 6.0 and 5.2 on 64-bit Windows qualify; for example, 6.1 or 10.0 gives false.
  return IsWin64() && ((v.Major == 6 && v.Minor == 0) || (v.Major == 5 && v.Minor == 2));
}

std::wstring AppDataFolder() {
  static const std::wstring value = [] {
    wchar_t path[MAX_PATH] = {};
    // FALSE means the folder is not created when it is missing; a failure caches empty text for
    // the rest of the run.
    if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE)) return std::wstring();
    return IncludeBackslash(path);
  }();
  return value;
}

}  // namespace omk
