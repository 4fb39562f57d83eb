#pragma once
// Screen readers and UI automation see a windowed control's client area
// through IAccessible (answered to WM_GETOBJECT). Its children, numbered
// 1..n in reading order, are its lightweight controls (simple elements with
// name, role, state, location and default action) and its child windows,
// whose own client objects get_accChild answers: a window that answers
// WM_GETOBJECT itself loses the child windows the system would list, so
// the object lists them as the standard client object does, and the whole
// window is reachable from its top. A child window's object names the
// client object of its parent window as its parent. (The window objects
// themselves, OBJID_WINDOW, add nothing between; Wine's list no children.)
#include <windows.h>
#include <oleacc.h>

namespace omk {

class TWinControl;

// A new accessible object (one reference) for control's client area.
IAccessible* CreateClientAccessible(TWinControl& control);

}  // namespace omk
