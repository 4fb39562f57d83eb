#include "platform/WholeNumber.h"

#include <cstdint>

#include "platform/TextCase.h"

namespace omk {
namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Reads text as a whole number of at most maxHexDigits hexadecimal digits or
// a decimal number within [minimum, maximum].
bool Parse(std::wstring_view text, size_t maxHexDigits, int64_t minimum, int64_t maximum, int64_t& value) {
  text = TrimBlanks(text);
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    std::wstring_view digits = text.substr(2);
    if (digits.size() > maxHexDigits) return false;
    uint64_t v = 0;
    for (wchar_t c : digits) {
      int d = HexDigit(c);
      if (d < 0) return false;
      v = (v << 4) | static_cast<uint64_t>(d);
    }
    // Hexadecimal text is a bit pattern: 0xFFFFFFFF is -1 as a 32-bit number.
    value = maxHexDigits == 8 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)))
                              : static_cast<int64_t>(v);
    return true;
  }
  bool negative = false;
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
    negative = text[0] == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  // Accumulated as a negative number, which reaches the minimum of int64_t.
  int64_t v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    int d = c - L'0';
    if (v < (INT64_MIN + d) / 10) return false;
    v = v * 10 - d;
  }
  if (!negative) {
    if (v == INT64_MIN) return false;
    v = -v;
  }
  if (v < minimum || v > maximum) return false;
  value = v;
  return true;
}

}  // namespace

bool ParseWholeNumber(std::wstring_view text, int& value) {
  int64_t v = 0;
  if (!Parse(text, 8, INT32_MIN, INT32_MAX, v)) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseWholeNumber64(std::wstring_view text, int64_t& value) {
  return Parse(text, 16, INT64_MIN, INT64_MAX, value);
}

}  // namespace omk
