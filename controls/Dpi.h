#pragma once
// Sizes are given in 96-DPI units everywhere in the program and become
// pixels here, and only here.
#include <windows.h>

namespace omk {

constexpr int kBaseDpi = 96;

// value in 96-DPI units as pixels at dpi (rounded to nearest).
int ScaleToDpi(int value, int dpi);
// pixels at dpi back to 96-DPI units.
int UnscaleFromDpi(int pixels, int dpi);
// The DPI a window is shown at: its monitor's on Windows 10 and later with
// per-monitor awareness, else the system's.
int DpiOfWindow(HWND hwnd);
// Makes the process per-monitor DPI aware (V2 where the system has it),
// for programs started without a manifest that says so. False when the
// system offers no way or awareness was already set.
bool EnablePerMonitorDpiAwareness();

// While it lives, the calling thread is per-monitor DPI aware: windows it
// makes and the screen coordinates and pictures it reads are in physical
// pixels, whatever the process's awareness. Where the system has no such
// setting (before Windows 10) the process's awareness holds.
class PhysicalPixelsScope {
 public:
  PhysicalPixelsScope();
  ~PhysicalPixelsScope();
  PhysicalPixelsScope(const PhysicalPixelsScope&) = delete;
  PhysicalPixelsScope& operator=(const PhysicalPixelsScope&) = delete;

 private:
  HANDLE previous_ = nullptr;
};

}  // namespace omk
