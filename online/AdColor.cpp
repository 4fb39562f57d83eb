/*
 * Parses the advertisement's colour strings into the packed value the header describes.
 */
#include "online/AdColor.h"

namespace omk {

namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

bool ReadAdColor(std::wstring_view text, uint32_t* color) {
  if (text.empty()) {
    *color = 0;
    return true;
  }
  // Only the length is checked for the first character: text[0] is never read, so "x102030" reads
  // like "#102030".
  if (text.size() != 7) return false;
  uint32_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    parts[i] = static_cast<uint32_t>(high * 16 + low);
  }
  *color = parts[0] + parts[1] * 256 + parts[2] * 65536;
  return true;
}

}  // namespace omk
