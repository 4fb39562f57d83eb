#pragma once
// Colours of the advertisement definition: "#RRGGBB", read as red + green *
// 256 + blue * 65536 (the system's colour value). The first character is
// skipped whatever it is; an empty text is black.
#include <cstdint>
#include <string_view>

namespace omk {

// False (color unchanged) for a text that is neither empty nor seven
// characters of which the last six are hexadecimal digits.
bool ReadAdColor(std::wstring_view text, uint32_t* color);

}  // namespace omk
