#pragma once
// Letter case and blanks: the one rule for every comparison "ignoring case"
// (INI sections and keys, language codes, registry paths, file and process
// names). It gives the same answer on Windows and Linux, whatever the locale.
#include <string>
#include <string_view>

namespace omk {

// Lower-case form for comparisons: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals are folded; other characters stay as they are. Folding
// never changes a text's length, so positions found in folded text hold in
// the original.
wchar_t FoldChar(wchar_t c);
std::wstring FoldCase(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
// Whether needle occurs in haystack, letter case ignored.
bool ContainsNoCase(std::wstring_view haystack, std::wstring_view needle);
// Whether text ends with tail, letter case ignored.
bool EndsWithNoCase(std::wstring_view text, std::wstring_view tail);
// Replaces every occurrence of what (letter case ignored) by with.
std::wstring ReplaceAllNoCase(const std::wstring& text, std::wstring_view what, std::wstring_view with);

// Removes characters up to and including the blank (U+0020) at both ends,
// as the INI readers do.
std::wstring_view TrimBlanks(std::wstring_view text);
inline std::wstring TrimText(std::wstring_view text) { return std::wstring(TrimBlanks(text)); }

}  // namespace omk
