#pragma once
// The look of the program's links and of its plain texts on the pages and
// the main window: links are link blue, and link hover blue underlined while
// the mouse is over them or presses them; plain texts keep their look under
// the mouse.
#include <windows.h>

#include "controls/QuelLabel.h"

namespace omk {

constexpr COLORREF kLinkBlue = RGB(26, 102, 162);
constexpr COLORREF kLinkHover = RGB(13, 162, 231);

// Makes label a link: its font link blue, FontOver and FontDown link hover
// and underlined, in the label's own face.
void StyleLink(TQuelLabel& label);

// A label that is no link: it shows its own font whatever the mouse does.
void StylePlainText(TQuelLabel& label);

}  // namespace omk
