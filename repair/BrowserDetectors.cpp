// Detectors of the browser problems that its settings show: web links
// without a working program, a replaced window title, and a saved window
// too small to use.
#include <windows.h>

#include <string>

#include "platform/TextCase.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "platform/win/SystemEnvironment.h"
#include "platform/win/WindowsFacts.h"
#include "repair/Detectors.h"

namespace omk {
namespace {

const wchar_t kIEMain[] = L"Software\\Microsoft\\Internet Explorer\\Main";
const wchar_t kUrlChoices[] = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\";
// A saved window narrower or lower than this cannot show a page.
constexpr LONG kUsableWidth = 320;
constexpr LONG kUsableHeight = 240;

// The program of a command line: the quoted first part, or the text up to
// and including ".exe".
std::wstring CommandProgram(const std::wstring& command) {
  size_t start = command.find_first_not_of(L' ');
  if (start == std::wstring::npos) return L"";
  if (command[start] == L'"') {
    const size_t end = command.find(L'"', start + 1);
    return end == std::wstring::npos ? L"" : command.substr(start + 1, end - start - 1);
  }
  const size_t exe = FoldCase(command).find(L".exe", start);
  if (exe != std::wstring::npos) return command.substr(start, exe + 4 - start);
  const size_t blank = command.find(L' ', start);
  return command.substr(start, blank == std::wstring::npos ? std::wstring::npos : blank - start);
}

// The problem with links of one protocol, or empty when they open.
std::wstring ProtocolFault(const wchar_t* protocol, std::wstring& program) {
  std::wstring handler = protocol;
  if (IsVistaOrLater()) {
    const std::wstring choice = RegReadString(HKEY_CURRENT_USER, kUrlChoices + handler + L"\\UserChoice", L"Progid");
    if (!choice.empty()) handler = choice;
  }
  const std::wstring command = RegReadString(HKEY_CLASSES_ROOT, handler + L"\\shell\\open\\command", L"");
  if (command.empty())
    return std::wstring(protocol) + L" links have no open command (HKCR\\" + handler + L"\\shell\\open\\command).";
  program = ExpandEnv(CommandProgram(command));
  if (!FileExistsEx(program))
    return std::wstring(protocol) + L" links open with " + program + L", which does not exist.";
  return L"";
}

}  // namespace

Detection DetectNoDefaultBrowser() {
  std::wstring program;
  for (const wchar_t* protocol : {L"http", L"https"}) {
    const std::wstring fault = ProtocolFault(protocol, program);
    if (!fault.empty()) return {DetectState::Present, fault};
  }
  return {DetectState::Absent, L"Web links open with " + program + L"."};
}

Detection DetectBrowserTitle() {
  const std::wstring where = std::wstring(L" under HKCU\\") + kIEMain;
  if (!RegValueExists(HKEY_CURRENT_USER, kIEMain, L"Window Title"))
    return {DetectState::Absent, L"Window Title is not set" + where + L"; the browser shows its own title."};
  const std::wstring title = RegReadString(HKEY_CURRENT_USER, kIEMain, L"Window Title");
  for (const wchar_t* own : {L"Windows Internet Explorer", L"Microsoft Internet Explorer", L"Internet Explorer"})
    if (title == own) return {DetectState::Absent, L"Window Title is \"" + title + L"\"" + where + L"."};
  return {DetectState::Present, L"Window Title is \"" + title + L"\"" + where + L", not the browser's own title."};
}

Detection DetectBrowserWindowSmall() {
  const std::wstring where = std::wstring(L"Window_Placement under HKCU\\") + kIEMain;
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kIEMain, 0, KEY_READ, key.Put()) != ERROR_SUCCESS)
    return {DetectState::Absent, L"The browser keeps no saved window size."};
  WINDOWPLACEMENT placement{};
  DWORD type = 0, size = sizeof(placement);
  const LONG status = RegQueryValueExW(key.Get(), L"Window_Placement", nullptr, &type,
                                       reinterpret_cast<BYTE*>(&placement), &size);
  if (status == ERROR_FILE_NOT_FOUND) return {DetectState::Absent, L"The browser keeps no saved window size."};
  if (status != ERROR_SUCCESS || type != REG_BINARY || size != sizeof(placement))
    return {DetectState::Present, where + L" is not a window placement."};
  const RECT& rect = placement.rcNormalPosition;
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  const std::wstring measure = std::to_wstring(width) + L" x " + std::to_wstring(height) + L" pixels (" + where + L")";
  if (width < kUsableWidth || height < kUsableHeight)
    return {DetectState::Present, L"The browser's saved window is only " + measure + L"."};
  return {DetectState::Absent, L"The browser's saved window is " + measure + L"."};
}

}  // namespace omk
