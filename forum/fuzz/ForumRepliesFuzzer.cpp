// Every reader of the forum's and the assistance site's replies, fed any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "forum/AssistEntry.h"
#include "forum/ForumReplies.h"
#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring text = omk::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  omk::ReadPostTopicReply(text);
  omk::ReadUploadReplyMsg(text);
  omk::ReadTopicInfoReply(text);
  bool waiting = false;
  omk::ReadAssistEntry(text, &waiting);
  return 0;
}
