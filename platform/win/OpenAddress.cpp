/*
 * Hands text to the shell's "open" verb. OpenAddress first lets ChooseAddressOpening split it into
 * a file and parameters, OpenWithShell passes it unchanged, and OpenOutsideAddress admits only web
 * addresses. Each path asks the test seam first and calls ShellExecuteW only when no test function
 * is set.
 */
#include "platform/win/OpenAddress.h"

#include <shellapi.h>

#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

ShellOpenCall& ShellOpenSeam() {
  static ShellOpenCall call;
  return call;
}

}  // namespace

bool OpenAddress(HWND owner, const std::wstring& text) {
  const AddressOpening opening = ChooseAddressOpening(text, IsWin8OrLater());
  if (opening.File.empty()) return false;
  if (ShellOpenSeam()) return ShellOpenSeam()(owner, opening.File, opening.Parameters);
  const wchar_t* parameters = opening.Parameters.empty() ? nullptr : opening.Parameters.c_str();
  HINSTANCE rc = ShellExecuteW(owner, L"open", opening.File.c_str(), parameters, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW signals success with a value above 32; smaller values are error codes.
  return reinterpret_cast<INT_PTR>(rc) > 32;
}

bool OpenWithShell(HWND owner, const std::wstring& text) {
  if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos) return false;
  if (ShellOpenSeam()) return ShellOpenSeam()(owner, text, L"");
  HINSTANCE rc = ShellExecuteW(owner, L"open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(rc) > 32;
}

bool OpenOutsideAddress(HWND owner, const std::wstring& text) {
  if (!IsWebAddress(text)) return false;
  return OpenAddress(owner, text);
}

void SetShellOpenCallForTest(ShellOpenCall call) { ShellOpenSeam() = std::move(call); }

}  // namespace omk
