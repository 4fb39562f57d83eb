#pragma once
#include <string>

namespace omk {

// The path with a backslash appended unless it already ends with one; an
// empty path stays empty.
std::wstring IncludeBackslash(const std::wstring& path);

}  // namespace omk
