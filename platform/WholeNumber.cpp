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

bool ParseHex(std::wstring_view digits, int& value) {
  if (digits.empty() || digits.size() > 8) return false;
  uint32_t v = 0;
  for (wchar_t c : digits) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  value = static_cast<int32_t>(v);
  return true;
}

bool ParseDecimal(std::wstring_view text, int& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
    negative = text[0] == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t v = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + (c - L'0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

bool ParseWholeNumber(std::wstring_view text, int& value) {
  text = TrimBlanks(text);
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    return ParseHex(text.substr(2), value);
  }
  return ParseDecimal(text, value);
}

}  // namespace omk
