/*
 * Issues one GET with the document options and a 30-second read timeout, then turns the reply body
 * into text, or gives an empty string when the request failed.
 */
#include "online/DocumentFetch.h"

#include "platform/http/HttpClient.h"
#include "platform/http/ReplyText.h"

namespace omk {

std::wstring FetchDocument(const std::wstring& url) {
  GetOptions options = DocumentGetOptions();
  options.readTimeoutMs = kDocumentReadTimeoutMs;
  HttpResult result = HttpGet(url, options);
  if (result.failed) return {};
  return AnsiReplyText(result.body);
}

}  // namespace omk
