#pragma once
// A system control's own accessible object (an edit's text, caret and
// value) under the name a label of ours gives it. The system names an edit
// after a label window before it; our labels are drawn by their parent and
// have no window, so without this a screen reader hears an unnamed edit.
#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace omk {

// A new object (one reference) that answers what name says, asked at each
// call (a label's text changes with the language), for the whole control
// and passes everything else to standard, which it keeps a reference of;
// an empty name is standard's own.
IAccessible* CreateNamedAccessible(IAccessible* standard, std::function<std::wstring()> name);

}  // namespace omk
