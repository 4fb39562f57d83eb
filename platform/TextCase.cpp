/*
 * Folds letter case one wchar_t at a time by fixed code-point ranges, with no locale lookup.
 * Equality, search, suffix and replace are all built on that fold.
 */
#include "platform/TextCase.h"

namespace omk {

wchar_t FoldChar(wchar_t c) {
  const auto u = static_cast<unsigned long>(c);
  if (u >= L'A' && u <= L'Z') return static_cast<wchar_t>(u + 32);
  if (u < 0xC0) return c;
  // U+00C0..U+00DE move 32 up (À U+00C0 to à U+00E0); U+00D7 is the multiplication sign and stays.
  if ((u <= 0xDE && u != 0xD7)) return static_cast<wchar_t>(u + 32);  // Latin-1
  if (u >= 0x100 && u <= 0x17F) {                                        // Latin Extended-A
    // Capital and small letters alternate here: the capital is even in U+0100..U+0137 and
    // U+014A..U+0177, and odd in U+0139..U+0148 and U+0179..U+017E, so Ł U+0141 folds to ł U+0142.
    bool pairsFromEven = (u <= 0x137) || (u >= 0x14A && u <= 0x177);
    bool pairsFromOdd = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
    if (pairsFromEven && u % 2 == 0) return static_cast<wchar_t>(u + 1);
    if (pairsFromOdd && u % 2 == 1) return static_cast<wchar_t>(u + 1);
    if (u == 0x178) return static_cast<wchar_t>(0xFF);
    return c;
  }
  if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return static_cast<wchar_t>(u + 32);  // Greek
  // Ѐ..Џ (U+0400..U+040F) fold 80 up to U+0450..U+045F, while А..Я fold 32 up.
  if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 80);                // Cyrillic
  if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 32);
  return c;
}

std::wstring FoldCase(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = FoldChar(c);
  return out;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

bool ContainsNoCase(std::wstring_view haystack, std::wstring_view needle) {
  return FoldCase(haystack).find(FoldCase(needle)) != std::wstring::npos;
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

std::wstring ReplaceAllNoCase(const std::wstring& text, std::wstring_view what, std::wstring_view with) {
  // An empty what would match at every position, so the text comes back unchanged.
  if (what.empty()) return text;
  const std::wstring foldedText = FoldCase(text);
  const std::wstring foldedWhat = FoldCase(what);
  std::wstring out;
  size_t from = 0;
  // Each search restarts after the previous match, so matches never overlap: "aaa" with what "aa"
  // gives one replacement and a kept "a".
  for (size_t at; (at = foldedText.find(foldedWhat, from)) != std::wstring::npos; from = at + what.size()) {
    out.append(text, from, at - from);
    out += with;
  }
  out.append(text, from, std::wstring::npos);
  return out;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned long>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned long>(text[end - 1]) <= 0x20) --end;
  return text.substr(begin, end - begin);
}

}  // namespace omk
