#include "forum/uChekAssist.h"

#include "platform/http/HttpClient.h"
#include "platform/http/ReplyText.h"

namespace omk {

std::wstring AssistMessageAddress(const std::wstring& interfaceHost, const std::wstring& token) {
  return interfaceHost + L"interface.php?to=message&token=" + token;
}

TGetAssist::TGetAssist(std::wstring interfaceHost, std::wstring token)
    : interfaceHost_(std::move(interfaceHost)), token_(std::move(token)) {}

void TGetAssist::Execute() {
  if (token_.empty()) return;
  // The address carries the token: the options keep the reply out of the cache.
  HttpResult result = HttpGet(AssistMessageAddress(interfaceHost_, token_), DocumentGetOptions());
  if (result.failed) return;
  reply_ = Utf8OrAnsiReplyText(result.body);
}

}  // namespace omk
