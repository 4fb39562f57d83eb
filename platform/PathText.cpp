/*
 * Adds a trailing backslash only when one is missing, so calling it twice changes nothing.
 */
#include "platform/PathText.h"

namespace omk {

std::wstring IncludeBackslash(const std::wstring& path) {
  if (path.empty() || path.back() == L'\\') return path;
  return path + L'\\';
}

}  // namespace omk
