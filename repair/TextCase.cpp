/*
 * Case-folding and trimming helpers for wide strings. They work one character at a time with
 * towlower and towupper, so results follow the current C locale and the length never changes.
 * Because lowering keeps every character at its position, ReplaceAllNoCase can find matches in
 * lowered copies and cut the original text at the same offsets.
 */
#include "repair/TextCase.h"

#include <cwctype>

namespace omk {

std::wstring LowerText(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::wstring UpperText(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool ContainsNoCase(const std::wstring& haystack, const std::wstring& needle) {
  return LowerText(haystack).find(LowerText(needle)) != std::wstring::npos;
}

std::wstring ReplaceAllNoCase(const std::wstring& text, const std::wstring& what, const std::wstring& with) {
  // An empty search would match at every position without advancing, so the text comes back as it
  // is.
  if (what.empty()) return text;
  const std::wstring lowerText = LowerText(text);
  const std::wstring lowerWhat = LowerText(what);
  std::wstring out;
  size_t from = 0;
  for (;;) {
    size_t at = lowerText.find(lowerWhat, from);
    if (at == std::wstring::npos) break;
    out.append(text, from, at - from);
    out += with;
    // Matches are replaced left to right without overlap: replacing "aa" in "aAa" matches at 0,
    // moves from to 2 and keeps the final "a".
    from = at + what.size();
  }
  out.append(text, from, std::wstring::npos);
  return out;
}

std::wstring TrimText(const std::wstring& text) {
  // Like the platform's Trim: everything up to and including the blank is cut.
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= L' ') ++b;
  while (e > b && text[e - 1] <= L' ') --e;
  return text.substr(b, e - b);
}

}  // namespace omk
