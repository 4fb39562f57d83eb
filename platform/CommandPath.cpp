/*
 * Turns service and startup command paths into plain file paths. DropQuoted strips one leading
 * quoted part. CleanCommandPath applies it for single and then double quotes and refuses text with
 * too many quotes left over. NormalizeServiceImagePath also cuts off the arguments and expands the
 * system folder forms.
 */
#include "platform/CommandPath.h"

#include <algorithm>

#include "platform/TextCase.h"

namespace omk {
namespace {

void DropQuoted(std::wstring& text, wchar_t quote) {
  // Without a closing quote, only the opening one is removed and the rest is kept.
  if (text.empty() || text[0] != quote) return;
  text.erase(0, 1);
  size_t end = text.find(quote);
  if (end != std::wstring::npos) text.resize(end);
}

}  // namespace

std::wstring CleanCommandPath(const std::wstring& text) {
  std::wstring s = TrimText(text);
  DropQuoted(s, L'\'');
  DropQuoted(s, L'"');
  if (std::count(s.begin(), s.end(), L'\'') >= 3) return {};
  if (std::count(s.begin(), s.end(), L'"') >= 3) return {};
  return TrimText(s);
}

std::wstring NormalizeServiceImagePath(const std::wstring& recorded, const std::wstring& windowsFolder,
                                       const std::wstring& systemRoot, const std::wstring& winDir) {
  std::wstring path = CleanCommandPath(recorded);
  // Case-insensitive cut after the first ".exe " so that the arguments drop off: "a.exe -k x"
  // becomes "a.exe", since exe + 4 keeps the extension.
  size_t exe = FoldCase(path).find(L".exe ");
  if (exe != std::wstring::npos) path.resize(exe + 4);
  if (FoldCase(path).rfind(L"system32\\", 0) == 0) path = windowsFolder + L"\\" + path;
  path = ReplaceAllNoCase(path, L"\\systemroot", systemRoot);
  path = ReplaceAllNoCase(path, L"\\windir", winDir);
  return path;
}

}  // namespace omk
