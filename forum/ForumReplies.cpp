/*
 * Reads the forum interface's JSON replies into plain structs. A reply that does not have the
 * expected shape gives the default, invalid struct.
 */
#include "forum/ForumReplies.h"

#include "platform/Json.h"

namespace omk {

PostTopicReply ReadPostTopicReply(const std::wstring& text) {
  PostTopicReply reply;
  JsonDocument doc = JsonDocument::Parse(text);
  if (!doc.IsObject()) return reply;
  reply.valid = true;
  reply.msg = doc.Root().ReadText("msg");
  // The directory and topic id are read only on success; otherwise they stay empty and zero.
  if (reply.msg == L"post_topic_complete") {
    reply.storeDirectory = doc.Root().ReadText("store_directory");
    reply.topicId = doc.Root().ReadInteger("topic_id");
  }
  return reply;
}

std::wstring ReadUploadReplyMsg(const std::wstring& text) {
  return JsonDocument::Parse(text).Root().ReadText("msg");
}

TopicInfoReply ReadTopicInfoReply(const std::wstring& text) {
  TopicInfoReply reply;
  JsonDocument doc = JsonDocument::Parse(text);
  JsonValue topics = doc["topics"];
  // Both checks must pass; otherwise complete stays false and the list stays empty.
  if (doc.Root().ReadText("msg") != L"get_topic_info_complete" || !topics.IsArray()) return reply;
  reply.complete = true;
  for (size_t i = 0; i < topics.Count(); ++i) {
    JsonValue t = topics.At(i);
    TopicState s;
    s.id = t.ReadInteger("id");
    // A topic without a count is skipped rather than taken as having none.
    s.posts = t.ReadInteger("posts", -1);
    // A topic with no "best_answer_id" falls to ReadInteger's default.
    s.bestAnswerId = t.ReadInteger("best_answer_id");
    reply.topics.push_back(s);
  }
  return reply;
}

}  // namespace omk
