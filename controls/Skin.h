#pragma once
// The skin pictures built into each program as resources (controls/Skin.rc,
// made from assets/skin/, is compiled into every program that links the
// controls).
#include <string>

#include "controls/Bitmap32.h"

namespace omk {

// The skin picture of that resource name (BUTTON_PRIMARY ...), loaded once;
// empty when the program carries no such picture.
const Bitmap32& LoadSkin(const std::wstring& name);
// The same picture drawn at twice the size, for sharp drawing above 96 DPI
// (empty when there is none).
const Bitmap32& LoadSkin2x(const std::wstring& name);
// The twice-sized twin of picture when picture is (a copy of) a skin picture
// the program has loaded, else an empty picture.
const Bitmap32& SkinTwin2x(const Bitmap32& picture);

}  // namespace omk
