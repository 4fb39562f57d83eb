#pragma once
// The update-information document: an INI text whose section "VerInfo"
// names the newest build ("Build") and the page the download is offered on
// ("NewGetUrl").
#include <string>
#include <string_view>

namespace omk {

struct UpdateReply {
  int build = 0;               // the newest release's build number
  std::wstring download_page;  // where the user is sent for it
};

// The document path under the product web site.
constexpr wchar_t kUpdateInfoPath[] = L"/update/mendkitverinfo.htm";

// Reads text as the update document. A missing or unparsable "Build" (and an
// empty text) gives running_build; a missing or empty "NewGetUrl" gives
// web_site + "/download.html".
UpdateReply ReadUpdateReply(std::wstring_view text, int running_build, const std::wstring& web_site);

// Whether the reply offers a build newer than the running one.
inline bool OffersNewerBuild(const UpdateReply& reply, int running_build) { return running_build < reply.build; }

}  // namespace omk
