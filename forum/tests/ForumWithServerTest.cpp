// The forum requests against the real local server (run by with_devserver.sh,
// which gives its port in OMK_DEVSERVER_PORT and plays the replying helper
// between the two tests).
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "forum/ForumReplies.h"
#include "forum/TCheckThread.h"
#include "forum/TPostThread.h"
#include "forum/TUploadThread.h"
#include "forum/tests/RunRequest.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

// Builds the constants from the build settings but aims them at the dev server's port; an unset
// variable gives port 0.
ForumConstants ServerForum() {
  ForumConstants forum = ForumConstantsFrom(BuildServerSettings());
  const char* port = std::getenv("OMK_DEVSERVER_PORT");
  forum.forumBase = L"http://127.0.0.1:" + std::to_wstring(port ? std::atoi(port) : 0) + L"/forum";
  return forum;
}

std::string ExchangeFile() {
  // OMK_EXCHANGE is a Unix path; the Z: prefix turns it into the drive path that Wine maps to the
  // Unix root by default, so both tests and the helper read and write one file.
  const char* unixPath = std::getenv("OMK_EXCHANGE");
  return unixPath ? std::string("Z:") + unixPath : std::string();
}

}  // namespace

TEST(ForumWithServerTest, PostAndUpload) {
  // Without the port the constants would point at port 0, so the test stops early.
  ASSERT_NE(std::getenv("OMK_DEVSERVER_PORT"), nullptr) << "run through with_devserver.sh";
  ForumConstants forum = ServerForum();
  const std::wstring image = L"4a8a08f09d37b73795649038408b5f33.png";

  // The first post registers the user; the same name with another password is refused.
  auto posted = test::RunRequest(new TPostThread(forum, L"wine user", L"Operating system:Wine", L"No sound.\r\nHelp!",
                                                 L"Sound is gone", image, L"", L"wine@example.org"));
  ASSERT_TRUE(posted.completed);
  ASSERT_FALSE(posted.failed);
  PostTopicReply reply = ReadPostTopicReply(posted.reply);
  ASSERT_EQ(reply.msg, L"post_topic_complete") << posted.reply;
  ASSERT_GT(reply.topicId, 0);
  ASSERT_FALSE(reply.storeDirectory.empty());
  auto refused = test::RunRequest(
      new TPostThread(forum, L"wine user", L"", L"x", L"Again", L"", L"other password", L"wine@example.org"));
  // The same user name with a different password must be refused with password_error.
  EXPECT_EQ(ReadPostTopicReply(refused.reply).msg, L"password_error");
  auto taken = test::RunRequest(new TPostThread(forum, L"someone else", L"", L"x", L"Mine", L"", L"pw",
                                                L"wine@example.org"));
  // A new name with an email already taken must be refused with its own message.
  EXPECT_EQ(ReadPostTopicReply(taken.reply).msg, L"email_has_been_registered");

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring path = std::wstring(temp) + image;
  // Twenty bytes, a PNG signature and a short marker, saved under the image name the post gave, so
  // the upload matches that post.
  ASSERT_TRUE(SaveFileBytes(path, std::string("\x89PNG\r\n\x1a\n-screenshot-", 20)));
  // The upload goes to the store directory that the post reply returned.
  auto uploaded = test::RunRequest(new TUploadThread(forum, path, reply.storeDirectory));
  DeleteFileW(path.c_str());
  ASSERT_TRUE(uploaded.completed);
  EXPECT_FALSE(uploaded.failed);
  EXPECT_EQ(ReadUploadReplyMsg(uploaded.reply), L"upload_image_complete");

  // The topic id is written for the helper and for the next test, which can only pass after this
  // one has run.
  std::ofstream(ExchangeFile()) << reply.topicId << "\n";
}

TEST(ForumWithServerTest, CheckSeesReplyAndBestAnswer) {
  int topic = 0;
  std::ifstream(ExchangeFile()) >> topic;
  ASSERT_GT(topic, 0);
  // 987654 is asked for after the posted topic; the reply must keep that order and report the
  // unknown topic with posts -1.
  auto checked = test::RunRequest(new TCheckThread(ServerForum(), std::to_wstring(topic) + L",987654"));
  ASSERT_TRUE(checked.completed);
  ASSERT_FALSE(checked.failed);
  TopicInfoReply info = ReadTopicInfoReply(checked.reply);
  ASSERT_TRUE(info.complete) << checked.reply;
  ASSERT_EQ(info.topics.size(), 2u);
  EXPECT_EQ(info.topics[0].id, topic);
  EXPECT_EQ(info.topics[0].posts, 1);  // the helper's reply; the question is not counted
  EXPECT_GT(info.topics[0].bestAnswerId, 0);
  EXPECT_EQ(info.topics[1].id, 987654);
  EXPECT_EQ(info.topics[1].posts, -1);
}

}  // namespace omk
