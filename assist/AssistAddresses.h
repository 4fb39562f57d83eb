#pragma once
// The addresses of the assistance interface and of the community site that
// Aidmate uses, and the ways the sign-in token rides in an address. Both hosts
// are roots ending in "/" (Servers.ini keys AssistInterface and AssistSite).
#include <string>

namespace omk {

// The interface host's sign-in and sign-up operations.
std::wstring SignInAddress(const std::wstring& interfaceHost);
std::wstring SignUpAddress(const std::wstring& interfaceHost);
// The client's message query on the community site, with the token.
std::wstring ClientMessageAddress(const std::wstring& site, const std::wstring& token);

// Pages of the community site the client opens itself.
std::wstring StartPageAddress(const std::wstring& site);
std::wstring PasswordRecoveryAddress(const std::wstring& site);
std::wstring NewTopicAddress(const std::wstring& site);

// A page address from the command line with the token: "?token=" when the
// address holds no "?", else "&token=". Unchanged when the token is empty.
std::wstring WithCommandLineToken(const std::wstring& address, const std::wstring& token);
// The interface host's bare root with the token: "?token=" and the token.
std::wstring WithRootToken(const std::wstring& root, const std::wstring& token);

}  // namespace omk
