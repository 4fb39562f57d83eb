/*
 * Finds the program file that a startup command runs. For rundll32 commands it returns the library
 * instead. IsPathInside tests whether a path lies in a folder, matching only at a separator
 * boundary.
 */
#include "repair/StartupProgram.h"

#include "platform/CommandPath.h"
#include "platform/TextCase.h"

namespace omk {
namespace {

// Both backslash and slash count as separators.
std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The program token and where the rest of the command begins.
std::wstring ProgramToken(const std::wstring& command, size_t& rest) {
  const std::wstring text = TrimText(command);
  if (!text.empty() && text[0] == L'"') {
    const size_t close = text.find(L'"', 1);
    rest = close == std::wstring::npos ? text.size() : close + 1;
    return text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
  }
  const size_t exe = FoldCase(text).find(L".exe ");
  if (exe != std::wstring::npos) {
    // Rest points just after ".exe": "C:\Program Files\a.exe -x" gives "C:\Program Files\a.exe",
    // and the rest starts at " -x".
    rest = exe + 4;
    return text.substr(0, rest);
  }
  if (EndsWithNoCase(text, L".exe")) {
    rest = text.size();
    return text;
  }
  // No extension to go by: the first blank ends the program ("rundll32 x.dll,Entry").
  const size_t blank = text.find(L' ');
  rest = blank == std::wstring::npos ? text.size() : blank;
  return text.substr(0, rest);
}

// "lib.dll,Entry args" or "\"C:\\a b\\lib.dll\",Entry": the library part.
std::wstring LibraryOfRundll(const std::wstring& arguments) {
  const std::wstring text = TrimText(arguments);
  // Unquoted, the library is whatever comes before the first comma, trimmed: "lib.dll,Entry args"
  // gives lib.dll.
  if (!text.empty() && text[0] == L'"') return CleanCommandPath(text);
  return TrimText(text.substr(0, text.find(L',')));
}

}  // namespace

std::wstring StartupCommandProgram(const std::wstring& command) {
  const std::wstring text = TrimText(command);
  size_t rest = 0;
  const std::wstring program = TrimText(ProgramToken(text, rest));
  const std::wstring name = FoldCase(FileNamePart(program));
  // rundll32 is matched with or without its extension. An empty library part falls back to
  // returning rundll32 itself.
  if (name == L"rundll32.exe" || name == L"rundll32") {
    const std::wstring library = LibraryOfRundll(text.substr(rest));
    if (!library.empty()) return library;
  }
  return program;
}

bool IsPathInside(const std::wstring& path, const std::wstring& folder) {
  std::wstring base = TrimText(folder);
  while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  if (base.empty() || path.size() < base.size()) return false;
  if (!EqualsNoCase(std::wstring_view(path).substr(0, base.size()), base)) return false;
  // The character after the prefix must be a separator, so C:\Apps2\x is not inside C:\Apps. A
  // path equal to the folder counts as inside it.
  return path.size() == base.size() || path[base.size()] == L'\\' || path[base.size()] == L'/';
}

}  // namespace omk
