#pragma once
// Reading the forum interface's JSON replies. Replies come from outside: any
// text is accepted, and anything that is not the expected object gives an
// invalid result instead of an error.
#include <cstdint>
#include <string>
#include <vector>

namespace omk {

struct PostTopicReply {
  bool valid = false;  // the reply was a JSON object
  std::wstring msg;    // "post_topic_complete", "email_error", ...
  std::wstring storeDirectory;  // only with "post_topic_complete"
  int32_t topicId = 0;          // only with "post_topic_complete"
};
PostTopicReply ReadPostTopicReply(const std::wstring& text);

// The "msg" of an upload reply; empty when there is none.
std::wstring ReadUploadReplyMsg(const std::wstring& text);

struct TopicState {
  int32_t id = 0;
  int32_t posts = 0;        // -1: skip the topic
  int32_t bestAnswerId = 0; // above 0: the topic has a best answer
};
struct TopicInfoReply {
  bool complete = false;  // "msg" was "get_topic_info_complete" and "topics" an array
  std::vector<TopicState> topics;
};
TopicInfoReply ReadTopicInfoReply(const std::wstring& text);

}  // namespace omk
