/*
 * Web addresses pass straight to OpenAddress, while e-mail links must begin with "mailto:" (a
 * case-sensitive prefix test) or nothing opens and the result is false.
 */
#include "online/LinkOpening.h"

#include "platform/win/OpenAddress.h"

namespace omk {

bool OpenWebLink(HWND owner, const std::wstring& address) { return OpenAddress(owner, address); }

bool OpenMailLink(HWND owner, const std::wstring& mailto) {
  if (mailto.rfind(L"mailto:", 0) != 0) return false;
  return OpenWithShell(owner, mailto);
}

}  // namespace omk
