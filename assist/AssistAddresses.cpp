/*
 * Builds addresses by appending fixed paths and queries to a root, with no escaping of any part,
 * the token included.
 */
#include "assist/AssistAddresses.h"

namespace omk {

std::wstring SignInAddress(const std::wstring& interfaceHost) { return interfaceHost + L"interface.php?to=signin"; }

std::wstring SignUpAddress(const std::wstring& interfaceHost) { return interfaceHost + L"interface.php?to=signup"; }

std::wstring ClientMessageAddress(const std::wstring& site, const std::wstring& token) {
  return site + L"interface.php?to=message&token=" + token;
}

std::wstring StartPageAddress(const std::wstring& site) { return site + L"?WRC"; }

std::wstring PasswordRecoveryAddress(const std::wstring& site) { return site + L"index.php?to=forgot"; }

std::wstring NewTopicAddress(const std::wstring& site) { return site + L"new-topic"; }

// Example: token T on "topic?id=5" gives "topic?id=5&token=T", and on "topic" it gives
// "topic?token=T".
std::wstring WithCommandLineToken(const std::wstring& address, const std::wstring& token) {
  if (token.empty()) return address;
  return address + (address.find(L'?') == std::wstring::npos ? L"?token=" : L"&token=") + token;
}

// Unlike WithCommandLineToken, this adds "?token=" even for an empty token and does not look for a
// "?" already in the root.
std::wstring WithRootToken(const std::wstring& root, const std::wstring& token) { return root + L"?token=" + token; }

}  // namespace omk
