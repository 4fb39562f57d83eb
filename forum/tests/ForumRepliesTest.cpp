/*
 * Feeds raw reply text to the forum reply readers and checks what each one keeps: the post-topic
 * and upload messages, the topic-info list, and the assistance entry built from a message list.
 * Text that is not a JSON object of the expected shape must come back as invalid, incomplete or
 * empty. A number that is missing or does not fit must come back as a neutral value rather than a
 * wrong one.
 */
#include "forum/ForumReplies.h"

#include <gtest/gtest.h>

#include "forum/AssistEntry.h"
#include "forum/TipDate.h"

namespace omk {

TEST(ForumRepliesTest, PostTopicOutcomes) {
  PostTopicReply done = ReadPostTopicReply(LR"({"msg":"post_topic_complete","topic_id":"42","store_directory":"t42"})");
  EXPECT_TRUE(done.valid);
  EXPECT_EQ(done.msg, L"post_topic_complete");
  EXPECT_EQ(done.topicId, 42);
  EXPECT_EQ(done.storeDirectory, L"t42");
  PostTopicReply refused = ReadPostTopicReply(LR"({"msg":"email_error","topic_id":5,"store_directory":"x"})");
  EXPECT_EQ(refused.msg, L"email_error");
  EXPECT_EQ(refused.topicId, 0);  // read only with a complete post
  EXPECT_EQ(refused.storeDirectory, L"");
  // Empty text, a JSON null, an array, a bare string, a cut-off object and an HTML error page all
  // give valid == false.
  for (const wchar_t* bad : {L"", L"null", L"[1]", L"\"msg\"", L"{\"msg\":", L"<html>500</html>"})
    EXPECT_FALSE(ReadPostTopicReply(bad).valid) << bad;
  // A msg that is not a string is kept in its text form, so the number 1 becomes the string "1".
  EXPECT_EQ(ReadPostTopicReply(LR"({"msg":1})").msg, L"1");
  // An id too large for an int is read as 0 rather than cut down to some other number.
  EXPECT_EQ(ReadPostTopicReply(LR"({"msg":"post_topic_complete","topic_id":99999999999})").topicId, 0);
  EXPECT_EQ(ReadUploadReplyMsg(LR"({"msg":"upload_image_complete"})"), L"upload_image_complete");
  EXPECT_EQ(ReadUploadReplyMsg(L"garbage"), L"");
}

TEST(ForumRepliesTest, TopicInfo) {
  TopicInfoReply info = ReadTopicInfoReply(
      LR"({"msg":"get_topic_info_complete","topics":[{"id":12,"posts":3,"best_answer_id":40},{"id":"13","posts":-1,"best_answer_id":0},{"id":14},7]})");
  ASSERT_TRUE(info.complete);
  ASSERT_EQ(info.topics.size(), 4u);
  EXPECT_EQ(info.topics[0].id, 12);
  EXPECT_EQ(info.topics[0].posts, 3);
  EXPECT_EQ(info.topics[0].bestAnswerId, 40);
  EXPECT_EQ(info.topics[1].id, 13);
  EXPECT_EQ(info.topics[1].posts, -1);
  EXPECT_EQ(info.topics[2].posts, -1);  // no count: skipped rather than taken as 0
  EXPECT_EQ(info.topics[3].posts, -1);
  // An error msg, a missing topics array, topics given as an object, empty text and a top-level
  // array all leave complete false.
  for (const wchar_t* bad : {LR"({"msg":"get_topic_info_error","topics":[]})", LR"({"msg":"get_topic_info_complete"})",
                             LR"({"msg":"get_topic_info_complete","topics":{}})", L"", L"[]"})
    EXPECT_FALSE(ReadTopicInfoReply(bad).complete) << bad;
  // 100000 opening brackets must end as incomplete without bringing the reader down.
  std::wstring deep(100000, L'[');
  EXPECT_FALSE(ReadTopicInfoReply(deep).complete);
}

TEST(ForumRepliesTest, AssistEntryTakesTheLastMessage) {
  bool waiting = false;
  // With two messages and code "3", the entry takes the last message's title, id and date, and
  // ReplayNum is the number of messages, 2, not the code.
  auto entry = ReadAssistEntry(
      LR"({"code":"3","meg":[{"topic_title":"A","topic_url":"http://s/topic/1","topic_create_date":"2026-01-01 10:00:00","topic_id":1},
                             {"topic_title":"B \u00e4","topic_url":"http://s/topic/2","topic_create_date":"2026-01-02 12:00:00","topic_id":"2"}]})",
      &waiting);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(waiting);
  EXPECT_EQ(entry->Title, L"B \u00E4");
  EXPECT_EQ(entry->ReplayNum, 2);
  EXPECT_EQ(entry->ID, 2);
  // 12:00 is half a day, so the date is the day number of 2 January 2026 plus 0.5.
  EXPECT_EQ(entry->Date, *DayNumber(2026, 1, 2) + 0.5);
  EXPECT_TRUE(entry->NewReplies);

  // No case gives an entry; waiting is set only where code is nonzero and meg is a non-empty
  // array, even when its last message then cannot be read.
  struct Case {
    const wchar_t* reply;
    bool waiting;
  } cases[] = {
      {LR"({"code":0,"meg":[{"topic_title":"A"}]})", false},
      {LR"({"code":"0","meg":[{"topic_title":"A"}]})", false},
      {LR"({"code":"abc","meg":[{"topic_title":"A"}]})", false},
      {LR"({"code":1,"meg":[]})", false},
      {LR"({"code":1,"meg":"text"})", false},
      {LR"({"code":1})", false},
      {LR"([{"code":1}])", false},
      {LR"({"code":1,"meg":[{"topic_title":"A","topic_create_date":"soon"}]})", true},
      {LR"({"code":1,"meg":[null]})", true},
  };
  for (const Case& c : cases) {
    bool w = false;
    EXPECT_FALSE(ReadAssistEntry(c.reply, &w)) << c.reply;
    EXPECT_EQ(w, c.waiting) << c.reply;
  }
}

}  // namespace omk
