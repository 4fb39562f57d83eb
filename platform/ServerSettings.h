#pragma once
// The maker's hosts and the forum interface's key and fallback password: the
// build's values, overridable by the optional "Servers.ini" in the program
// folder (for development and for organisations that host their own). All
// three programs read it; a missing file or key means the build's value.
//
//   [Addresses]  WebSite, HelpForum, AdHost (no trailing "/"),
//                AssistInterface, AssistSite (roots ending in "/")
//   [Forum]      AccessKey, FallbackPassword
#include <functional>
#include <optional>
#include <string>

namespace omk {

struct ServerSettings {
  std::wstring web_site;          // product web site, no trailing "/"
  std::wstring help_forum;        // forum base address, no trailing "/"
  std::wstring ad_host;           // advertisement host, no trailing "/"
  std::wstring assist_interface;  // assistance interface host, ending in "/"
  std::wstring assist_site;       // community site, ending in "/"
  std::wstring forum_access_key;
  std::wstring forum_fallback_password;
};

// The values the build was made with.
ServerSettings BuildServerSettings();

// Reads one value (section, key); nullopt when the file has no such key.
using IniLookup = std::function<std::optional<std::wstring>(const wchar_t* section, const wchar_t* key)>;

// The build's values with the file's overrides applied. Values are trimmed;
// empty ones are ignored; addresses get the trailing "/" rule of their kind.
ServerSettings ApplyServerOverrides(ServerSettings settings, const IniLookup& lookup);

}  // namespace omk
