/*
 * Answers the system report's questions from the running Windows: the registry, version and memory
 * queries, CPUID, drive queries, a DLL's version resource and the user's locale. Each method falls
 * back to an empty, zero or default answer on failure. ProductName and TotalPhysicalMemory call
 * Is64BitWindows and Version first.
 */
#include "forum/WinSystemQueries.h"

#include <windows.h>
#include <cpuid.h>

#include <vector>

#include "platform/win/Handles.h"

namespace omk {
namespace {

// Falls back to the unexpanded text on failure. Both calls count the terminating null: a
// 10-character expansion gives n = 11, written = 11 and a 10-character result.
std::wstring Expand(const wchar_t* text) {
  DWORD n = ExpandEnvironmentStringsW(text, nullptr, 0);
  if (n == 0) return text;
  std::wstring out(n, L'\0');
  DWORD written = ExpandEnvironmentStringsW(text, out.data(), n);
  if (written == 0 || written > n) return text;
  out.resize(written - 1);
  return out;
}

std::wstring DriveRoot(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

}  // namespace

std::wstring WinSystemQueries::ProductName() const {
  REGSAM view = Is64BitWindows() ? KEY_WOW64_64KEY : 0;
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ | view,
                    key.Put()) != ERROR_SUCCESS)
    return {};
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.Get(), L"ProductName", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
    return {};
  // size is in bytes; one extra zeroed element keeps the buffer terminated even when the stored
  // value lacks a null, so 20 bytes give 11 characters.
  std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.Get(), L"ProductName", nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  return std::wstring(buf.data());
}

bool WinSystemQueries::Is64BitWindows() const {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto fn = reinterpret_cast<IsWow64ProcessFn>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process"));
  BOOL wow = FALSE;
  // True only when the function exists, the call succeeds and this process runs under WOW64.
  return fn && fn(GetCurrentProcess(), &wow) && wow;
}

OsVersion WinSystemQueries::Version() const {
  OsVersion v;
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  // The extended structure is tried first; when refused, the call is retried with the plain size,
  // leaving extendedOk false and productType unset.
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex))) {
    v.ok = v.extendedOk = true;
    v.productType = ex.wProductType;
  } else {
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    v.ok = GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex)) != FALSE;
  }
  if (!v.ok) return v;
  v.platformId = ex.dwPlatformId;
  v.major = ex.dwMajorVersion;
  v.minor = ex.dwMinorVersion;
  v.servicePack = ex.szCSDVersion;
  return v;
}

std::wstring WinSystemQueries::WindowsFolder() const { return Expand(L"%windir%"); }

uint64_t WinSystemQueries::TotalPhysicalMemory() const {
  // Windows 9x lacks the extended query; it is looked up at run time.
  using GlobalMemoryStatusExFn = BOOL(WINAPI*)(LPMEMORYSTATUSEX);
  auto fn = reinterpret_cast<GlobalMemoryStatusExFn>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GlobalMemoryStatusEx"));
  // The extended query is used only on the NT platform and only when kernel32 exports it.
  if (Version().platformId == VER_PLATFORM_WIN32_NT && fn) {
    MEMORYSTATUSEX ms{};
    ms.dwLength = sizeof ms;
    return fn(&ms) ? ms.ullTotalPhys : 0;
  }
  MEMORYSTATUS ms{};
  ms.dwLength = sizeof ms;
  GlobalMemoryStatus(&ms);
  return ms.dwTotalPhys;
}

std::string WinSystemQueries::CpuBrandBytes() const {
  std::string bytes(48, '\0');
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    unsigned regs[4] = {};
    // Each of the three brand-string leaves gives 16 bytes, register by register and lowest byte
    // first: in the second leaf, ECX (r = 2), byte 3 lands at index 27.
    __cpuid(0x80000002u + leaf, regs[0], regs[1], regs[2], regs[3]);
    for (int r = 0; r < 4; ++r)
      for (int b = 0; b < 4; ++b) bytes[leaf * 16 + r * 4 + b] = static_cast<char>((regs[r] >> (8 * b)) & 0xFF);
  }
  return bytes;
}

bool WinSystemQueries::IsFixedDrive(wchar_t letter) const {
  return GetDriveTypeW(DriveRoot(letter).c_str()) == DRIVE_FIXED;
}

bool WinSystemQueries::DiskSize(wchar_t letter, DiskGeometry* g) const {
  DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
  // An empty card reader or floppy must not bring up a system error box.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  BOOL ok = GetDiskFreeSpaceW(DriveRoot(letter).c_str(), &spc, &bps, &freeClusters, &total);
  SetErrorMode(oldMode);
  if (!ok) return false;
  *g = DiskGeometry{spc, bps, total};
  return true;
}

uint32_t WinSystemQueries::BrowserEngineVersionMS() const {
  std::wstring path = Expand(L"%systemroot%\\system32\\mshtml.dll");
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return 0;
  std::vector<BYTE> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info || len < sizeof *info)
    return 0;
  // The high half of the file version, with major in its high word and minor in its low word:
  // version 11.0 gives 0x000B0000.
  return info->dwFileVersionMS;
}

std::wstring WinSystemQueries::DecimalSeparator() const {
  wchar_t buf[8] = {};
  // The count includes the terminator, so 0 (failure) and 1 (empty string) both give ".".
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) <= 1) return L".";
  return buf;
}

}  // namespace omk
