#pragma once
// Screen readers and UI automation see a windowed control's client area
// through IAccessible (answered to WM_GETOBJECT): its lightweight controls
// are the simple children, numbered 1..n among the visible ones in z-order,
// with name (caption, else hint), role, state, location and default action.
// Windowed controls are real windows and are seen as such.
#include <windows.h>
#include <oleacc.h>

namespace omk {

class TWinControl;

// A new accessible object (one reference) for control's client area.
IAccessible* CreateClientAccessible(TWinControl& control);

}  // namespace omk
