#pragma once
// The help forum's fixed values, shared by the main program and the
// reply-check service. The forum's address, the access key and the fallback
// password are settings (the build's values, or those of "Servers.ini").
#include <string>

#include "platform/ServerSettings.h"

namespace omk {

struct ForumConstants {
  std::wstring forumBase;  // scheme and host, no trailing "/"
  std::wstring accessKey;
  std::wstring fallbackPassword;
};

ForumConstants ForumConstantsFrom(const ServerSettings& servers);

inline constexpr wchar_t kForumOwnerId[] = L"1004";
inline constexpr wchar_t kForumUserAgent[] = L"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";

// forum base address + "/ovpe_interface.php"
inline std::wstring InterfaceAddress(const ForumConstants& c) { return c.forumBase + L"/ovpe_interface.php"; }

// The forum page of topic N: base + "/index.php?/topic/" + N + "-", nothing after the hyphen.
inline std::wstring TopicAddress(const ForumConstants& c, long long topicId) {
  return c.forumBase + L"/index.php?/topic/" + std::to_wstring(topicId) + L"-";
}

}  // namespace omk
