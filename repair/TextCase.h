#pragma once
// Letter-case helpers for the comparisons the helpers make "ignoring case".
#include <string>

namespace omk {

std::wstring LowerText(std::wstring text);
std::wstring UpperText(std::wstring text);
// Whether needle occurs in haystack, letter case ignored.
bool ContainsNoCase(const std::wstring& haystack, const std::wstring& needle);
// Replaces every occurrence of what (letter case ignored) by with.
std::wstring ReplaceAllNoCase(const std::wstring& text, const std::wstring& what, const std::wstring& with);
std::wstring TrimText(const std::wstring& text);

}  // namespace omk
