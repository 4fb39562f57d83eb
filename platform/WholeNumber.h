#pragma once
// Whole numbers as the settings files write them.
#include <cstdint>
#include <string_view>

namespace omk {

// Reads a 32-bit whole number: an optional sign and decimal digits, or "0x"
// followed by up to eight hexadecimal digits (0xFFFFFFFF reads as -1, as a
// 32-bit value). Surrounding blanks are allowed. Returns false, leaving value
// unchanged, for anything else: empty text, stray characters, overflow.
bool ParseWholeNumber(std::wstring_view text, int& value);

// The same for 64-bit numbers: decimal, or "0x" and up to sixteen hexadecimal
// digits.
bool ParseWholeNumber64(std::wstring_view text, int64_t& value);

}  // namespace omk
