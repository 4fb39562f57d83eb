/*
 * Exercises DevStore directly against database files in a per-process temporary folder. Data
 * written by one store object must be read back by a fresh one. The seeded catalogue topics must
 * appear exactly once, and a best answer must be a reply of its own topic.
 */
#include "devserver/DevStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace omk::dev {
namespace {

// Deletes any file left by an earlier run so each test starts from an empty database; all tests of
// one process share the folder.
std::filesystem::path TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("omk_devstore_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path;
}

}  // namespace

TEST(DevStoreTest, EverythingSurvivesReopening) {
  auto path = TempDb("reopen.sqlite").string();
  int64_t topic = 0;
  std::string token;
  {
    DevStore store;
    ASSERT_TRUE(store.Open(path));
    int64_t user = 0;
    ASSERT_EQ(store.CheckForumAccount("ann", "ann@example.org", "pw", &user), AccountCheck::Created);
    topic = store.CreateTopic(user, "Title", "Body", "OS", "");
    ASSERT_GT(topic, 0);
    int64_t reply = store.AddReply(topic, "bob", "Try this");
    ASSERT_GT(reply, 0);
    // With one reply present, passing 0 is accepted, and the reopened topic reports a positive
    // best answer id.
    ASSERT_TRUE(store.MarkBestAnswer(topic, 0));
    ASSERT_EQ(store.SignUp("carl", "carl@example.org", "secret1"), "");
    token = store.SignIn("carl", "secret1");
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(store.QueueAssistMessage("carl@example.org", 77, "Help"));
    ASSERT_TRUE(store.SetSetting("news-id", "5"));
  }
  DevStore store;
  ASSERT_TRUE(store.Open(path));
  TopicInfo info = store.GetTopicInfo(topic);
  EXPECT_EQ(info.posts, 1);  // the reply; the question is not counted
  EXPECT_GT(info.bestAnswerId, 0);
  int64_t user = 0;
  EXPECT_EQ(store.CheckForumAccount("ann", "ann@example.org", "pw", &user), AccountCheck::Ok);
  // Usernames match regardless of case: ANN finds ann's account and is refused only for the
  // password.
  EXPECT_EQ(store.CheckForumAccount("ANN", "ann@example.org", "wrong", &user), AccountCheck::WrongPassword);
  // Sign-in by e-mail address returns the same token that sign-in by username issued before the
  // reopening.
  EXPECT_EQ(store.SignIn("carl@example.org", "secret1"), token);
  ASSERT_EQ(store.WaitingMessages(store.UserOfToken(token)).size(), 1u);
  EXPECT_EQ(store.GetSetting("news-id", "1"), "5");
}

TEST(DevStoreTest, CatalogueTopicsAreSeededOnce) {
  auto path = TempDb("seeded.sqlite").string();
  // Opening the same file twice must not duplicate the seeded topics, each of which holds only its
  // question.
  for (int opening = 0; opening < 2; ++opening) {
    DevStore store;
    ASSERT_TRUE(store.Open(path));
    for (int64_t id : {172, 173, 174}) {
      auto topic = store.LoadTopic(id);
      ASSERT_TRUE(topic) << id;
      EXPECT_EQ(topic->posts.size(), 1u) << id;
      EXPECT_EQ(store.GetTopicInfo(id).posts, 0) << id;
    }
    EXPECT_EQ(store.ListTopics(10).size(), 3u);
  }
  // Nobody signs in as the seeded author.
  DevStore store;
  ASSERT_TRUE(store.Open(path));
  int64_t user = 0;
  // The seeded author's account accepts no sign-in, not even with an empty password.
  EXPECT_EQ(store.CheckForumAccount("Orvelsoft Support", "support@orvelsoft.example", "", &user),
            AccountCheck::WrongPassword);
}

TEST(DevStoreTest, BestAnswerNeedsAReplyOfThatTopic) {
  DevStore store;
  ASSERT_TRUE(store.Open(TempDb("best.sqlite").string()));
  int64_t user = 0;
  store.CheckForumAccount("ann", "ann@example.org", "pw", &user);
  int64_t a = store.CreateTopic(user, "A", "a", "", "");
  int64_t b = store.CreateTopic(user, "B", "b", "", "");
  int64_t replyB = store.AddReply(b, "bob", "x");
  EXPECT_FALSE(store.MarkBestAnswer(a, 0));       // only the question itself
  EXPECT_FALSE(store.MarkBestAnswer(a, replyB));  // a reply of another topic
  EXPECT_FALSE(store.MarkBestAnswer(999, 0));
  // For an unknown topic, AddReply returns 0 and GetTopicInfo reports posts -1.
  EXPECT_EQ(store.AddReply(999, "bob", "x"), 0);
  EXPECT_TRUE(store.MarkBestAnswer(b, replyB));
  EXPECT_EQ(store.GetTopicInfo(b).bestAnswerId, replyB);
  EXPECT_EQ(store.GetTopicInfo(999).posts, -1);
}

}  // namespace omk::dev
