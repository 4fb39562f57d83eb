#pragma once
// The news-information document: an INI text whose section "Msg" names the
// message ("MsgID"), the page that shows it ("Url") and the size of that
// page ("FormWidth", "FormHeight").
#include <string>
#include <string_view>

namespace omk {

struct NewsReply {
  std::wstring page;  // shown in the news window
  int width = 0;      // of the page area; 0 keeps the window's own size
  int height = 0;
  int msg_id = 0;     // 0 or less: no message
};

// The document path and the default news page under the product web site.
constexpr wchar_t kNewsInfoPath[] = L"/news/mendkitnews.htm";
constexpr wchar_t kDefaultNewsPath[] = L"/news/msg.html";

// The largest page side taken from a reply; a larger or negative one counts
// as 0, so that a reply cannot make a window larger than any screen.
constexpr int kLargestNewsSide = 2000;

// Reads text as the news document. Missing values take their defaults: no
// message, web_site + "/news/msg.html", the window's own size. An empty
// "Url" counts as missing.
NewsReply ReadNewsReply(std::wstring_view text, const std::wstring& web_site);

// Whether the reply carries a message to show now: an identifier above 0
// that differs from the one shown last, on a web (http or https) page.
bool IsNewsToShow(const NewsReply& reply, int last_shown_id);

}  // namespace omk
