#pragma once
// Program paths as services and startup entries record them.
#include <string>

namespace omk {

// The text without its enclosing quotes: a leading single quote is dropped and
// the text cut at the next one, then the same for a double quote. Three or more
// quote characters of one kind left over give empty text.
std::wstring CleanCommandPath(const std::wstring& text);

// A service's recorded program path as a plain file path: quotes and arguments
// removed, "system32\..." placed in the Windows folder, "\SystemRoot" and
// "\windir" replaced. windowsFolder has no trailing backslash.
std::wstring NormalizeServiceImagePath(const std::wstring& recorded, const std::wstring& windowsFolder,
                                       const std::wstring& systemRoot, const std::wstring& winDir);

}  // namespace omk
