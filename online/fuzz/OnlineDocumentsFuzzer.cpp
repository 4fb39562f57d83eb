// The readers of the update and news documents, fed any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/NewsReply.h"
#include "online/UpdateReply.h"
#include "platform/TextCodec.h"

// The bytes are read as UTF-8 text and passed to both readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text = omk::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  omk::UpdateReply update = omk::ReadUpdateReply(text, 65, L"http://www.example.test");
  // The reader fills a download page before parsing, so an empty one here means a broken default.
  if (update.download_page.empty()) __builtin_trap();
  omk::NewsReply news = omk::ReadNewsReply(text, L"http://www.example.test");
  // News sizes must stay within zero and the largest side, and the page must be filled.
  if (news.width < 0 || news.height < 0 || news.width > omk::kLargestNewsSide || news.page.empty()) __builtin_trap();
  // The result is not used; the call only must not crash.
  omk::IsNewsToShow(news, 3);
  return 0;
}
