/*
 * Parses the news INI text into a NewsReply with bounded page sides, and decides whether the
 * reply's message is new and sits on a web page.
 */
#include "online/NewsReply.h"

#include "platform/AddressOpening.h"
#include "platform/IniText.h"

namespace omk {

namespace {

int PageSide(const IniText& ini, const wchar_t* key) {
  int side = ini.ReadInteger(L"Msg", key, 0);
  // A missing key reads as 0, and values such as 2500 or -5 also give 0, which keeps the window's
  // own size.
  return side < 0 || side > kLargestNewsSide ? 0 : side;
}

}  // namespace

NewsReply ReadNewsReply(std::wstring_view text, const std::wstring& web_site) {
  NewsReply reply;
  reply.page = web_site + kDefaultNewsPath;
  // An empty document still yields the default page, with a message identifier of 0, so
  // IsNewsToShow rejects it.
  if (text.empty()) return reply;
  IniText ini(text);
  reply.msg_id = ini.ReadInteger(L"Msg", L"MsgID", 0);
  std::wstring page = ini.ReadString(L"Msg", L"Url", L"");
  if (!page.empty()) reply.page = std::move(page);
  reply.width = PageSide(ini, L"FormWidth");
  reply.height = PageSide(ini, L"FormHeight");
  return reply;
}

bool IsNewsToShow(const NewsReply& reply, int last_shown_id) {
  return reply.msg_id > 0 && reply.msg_id != last_shown_id && IsWebAddress(reply.page);
}

}  // namespace omk
