/*
 * Reads the update document as INI text, starting from the defaults so that an empty text or
 * missing keys keep them.
 */
#include "online/UpdateReply.h"

#include "platform/IniText.h"

namespace omk {

UpdateReply ReadUpdateReply(std::wstring_view text, int running_build, const std::wstring& web_site) {
  UpdateReply reply;
  reply.build = running_build;
  reply.download_page = web_site + L"/download.html";
  if (text.empty()) return reply;
  IniText ini(text);
  reply.build = ini.ReadInteger(L"VerInfo", L"Build", running_build);
  std::wstring page = ini.ReadString(L"VerInfo", L"NewGetUrl", L"");
  if (!page.empty()) reply.download_page = std::move(page);
  return reply;
}

}  // namespace omk
