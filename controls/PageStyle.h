#pragma once
// The look shared by the pages and dialogs of the programs: the palette, the
// skinned buttons of the pages, links and plain texts. Links are link blue,
// and link hover blue underlined while the mouse is over them or presses
// them; plain texts keep their look under the mouse.
#include <windows.h>

#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"

namespace omk {

constexpr COLORREF kDarkText = RGB(56, 56, 56);
constexpr COLORREF kGreenText = RGB(49, 109, 30);
constexpr COLORREF kPageBackground = RGB(249, 245, 244);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLinkBlue = RGB(26, 102, 162);
constexpr COLORREF kLinkHover = RGB(13, 162, 231);
constexpr COLORREF kDisabledText = RGB(200, 204, 210);

enum class TButtonKind {
  Primary,    // the skin's blue button with white text
  Secondary,  // the skin's light button with dark text
};

// A page button: the skin's picture at both sizes, stretched between its
// ends, and a bold caption in every state at the language's size plus the
// button's tag of 1.
void StyleButton(TQuelButton& button, TButtonKind kind, const wchar_t* caption);

// Makes label a link: its font link blue, FontOver and FontDown link hover
// and underlined, in the label's own face.
void StyleLink(TQuelLabel& label);

// A page's heading: plain text in colour at the language's size plus its tag
// of 2, bold unless asked otherwise.
void StyleHeading(TQuelLabel& label, COLORREF colour, bool bold = true);

// A label that is no link: it shows its own font whatever the mouse does.
void StylePlainText(TQuelLabel& label);

}  // namespace omk
