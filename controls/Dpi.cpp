/*
 * Converts between 96-DPI units and pixels, and asks Windows for DPI information. Newer user32
 * functions are looked up at run time, so the program still runs on systems that lack them; each
 * lookup falls back to an older mechanism.
 */
#include "controls/Dpi.h"

namespace omk {

// MulDiv rounds to the nearest pixel. Example: 13 units at 120 DPI give 13*120/96 = 16.25, which
// becomes 16.
int ScaleToDpi(int value, int dpi) { return dpi == kBaseDpi ? value : MulDiv(value, dpi, kBaseDpi); }

// A non-positive dpi returns the pixels unchanged instead of dividing by it.
int UnscaleFromDpi(int pixels, int dpi) { return dpi == kBaseDpi || dpi <= 0 ? pixels : MulDiv(pixels, kBaseDpi, dpi); }

int DpiOfWindow(HWND hwnd) {
  // GetDpiForWindow exists from Windows 10 1607 on; XP to 8.1 have one system DPI.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // The function is resolved once per process, and is null where user32 does not export it.
  static auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi && hwnd) {
    UINT dpi = getDpi(hwnd);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  // The fallback is the screen DC's horizontal DPI, or 96 when there is no DC or the answer is not
  // positive.
  HDC dc = GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : kBaseDpi;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : kBaseDpi;
}

bool EnablePerMonitorDpiAwareness() {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  auto setContext = reinterpret_cast<SetContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  if (setContext) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then the first version.
    if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return true;
    if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)))) return true;
  }
  using SetAwareFn = BOOL(WINAPI*)();
  // The last resort is plain system DPI awareness.
  auto setAware = reinterpret_cast<SetAwareFn>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
  return setAware && setAware();
}

namespace {
using SetThreadContextFn = HANDLE(WINAPI*)(HANDLE);
SetThreadContextFn SetThreadContext() {
  static const auto set = reinterpret_cast<SetThreadContextFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  return set;
}
}  // namespace

PhysicalPixelsScope::PhysicalPixelsScope() {
  if (SetThreadContextFn set = SetThreadContext()) {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, else the first version.
    previous_ = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
    // previous_ stays null when neither context could be set, so the destructor then restores
    // nothing.
    if (!previous_) previous_ = set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3)));
  }
}

PhysicalPixelsScope::~PhysicalPixelsScope() {
  // The destructor puts back the awareness context the thread had before.
  if (previous_) SetThreadContext()(previous_);
}

}  // namespace omk
