/*
 * Builds the program's server addresses and forum credentials from build-time defaults, then lets
 * an INI lookup replace each one and normalizes the address endings. BuildServerSettings comes
 * first; ApplyServerOverrides takes its result by value and returns the adjusted copy. The three
 * host addresses lose every trailing slash, while the two assist addresses are made to end with a
 * slash.
 */
#include "platform/ServerSettings.h"

#ifndef OMK_DEFAULT_WEBSITE
#define OMK_DEFAULT_WEBSITE L"http://www.orvelsoft.example"
#endif
#ifndef OMK_DEFAULT_HELPFORUM
#define OMK_DEFAULT_HELPFORUM L"http://forum.orvelsoft.example"
#endif
#ifndef OMK_DEFAULT_ADHOST
#define OMK_DEFAULT_ADHOST L"http://ad.orvelsoft.example"
#endif
#ifndef OMK_DEFAULT_ASSISTINTERFACE
#define OMK_DEFAULT_ASSISTINTERFACE L"http://assist.orvelsoft.example/"
#endif
#ifndef OMK_DEFAULT_ASSISTSITE
#define OMK_DEFAULT_ASSISTSITE L"http://ask.orvelsoft.example/"
#endif
#ifndef OMK_DEFAULT_FORUM_ACCESS_KEY
#define OMK_DEFAULT_FORUM_ACCESS_KEY L"e755ae877826fe1449bba74947f65aba"
#endif
#ifndef OMK_DEFAULT_FORUM_FALLBACK_PASSWORD
#define OMK_DEFAULT_FORUM_FALLBACK_PASSWORD L"Tnpw508"
#endif

namespace omk {
namespace {

std::wstring Trimmed(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::wstring::npos) return L"";
  // Keeps the text between the first and last non-blank characters; all-blank text gives empty
  // text.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::wstring WithoutTrailingSlash(std::wstring address) {
  while (!address.empty() && address.back() == L'/') address.pop_back();
  return address;
}

std::wstring WithTrailingSlash(std::wstring address) {
  // An empty address becomes "/".
  if (address.empty() || address.back() != L'/') address += L'/';
  return address;
}

void Override(const IniLookup& lookup, const wchar_t* section, const wchar_t* key, std::wstring* value) {
  std::optional<std::wstring> found = lookup(section, key);
  // A missing key leaves the value as it was.
  if (!found) return;
  std::wstring text = Trimmed(*found);
  // A key that is present but blank also leaves the value alone, so a blank INI entry cannot erase
  // a default.
  if (!text.empty()) *value = text;
}

}  // namespace

ServerSettings BuildServerSettings() {
  return ServerSettings{OMK_DEFAULT_WEBSITE,          OMK_DEFAULT_HELPFORUM,        OMK_DEFAULT_ADHOST,
                        OMK_DEFAULT_ASSISTINTERFACE,  OMK_DEFAULT_ASSISTSITE,       OMK_DEFAULT_FORUM_ACCESS_KEY,
                        OMK_DEFAULT_FORUM_FALLBACK_PASSWORD};
}

ServerSettings ApplyServerOverrides(ServerSettings s, const IniLookup& lookup) {
  // An empty lookup function skips all overrides, but the slash rules below still apply.
  if (lookup) {
    Override(lookup, L"Addresses", L"WebSite", &s.web_site);
    Override(lookup, L"Addresses", L"HelpForum", &s.help_forum);
    Override(lookup, L"Addresses", L"AdHost", &s.ad_host);
    Override(lookup, L"Addresses", L"AssistInterface", &s.assist_interface);
    Override(lookup, L"Addresses", L"AssistSite", &s.assist_site);
    Override(lookup, L"Forum", L"AccessKey", &s.forum_access_key);
    Override(lookup, L"Forum", L"FallbackPassword", &s.forum_fallback_password);
  }
  // Overrides are normalized too, so an address from the INI ending in "//" loses both slashes.
  s.web_site = WithoutTrailingSlash(s.web_site);
  s.help_forum = WithoutTrailingSlash(s.help_forum);
  s.ad_host = WithoutTrailingSlash(s.ad_host);
  s.assist_interface = WithTrailingSlash(s.assist_interface);
  s.assist_site = WithTrailingSlash(s.assist_site);
  return s;
}

}  // namespace omk
