#pragma once
// The stand-in server's data: forum accounts, topics and posts, assistance
// accounts and their waiting messages, and a few switches for the documents
// it serves. Kept in one SQLite file so that everything survives a restart;
// the command-line tools open the same file while the server runs.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omk::dev {

struct TopicInfo {
  int64_t id = 0;
  int posts = -1;  // replies, the question not counted; -1: no such topic
  int64_t bestAnswerId = 0;
};

struct ForumPost {
  int64_t id = 0;
  std::string author;
  std::string content;
  std::string created;
};

struct ForumTopic {
  int64_t id = 0;
  std::string author;
  std::string title;
  std::string content;
  std::string sysinfo;
  std::string image;
  std::string storeDirectory;
  int64_t bestAnswerId = 0;
  std::string created;
  std::vector<ForumPost> posts;  // the question itself first
};

struct AssistMessage {
  int64_t topicId = 0;
  std::string title;
  std::string created;  // "yyyy-mm-dd HH:mm:ss"
};

enum class AccountCheck { Ok, Created, WrongPassword, EmailTaken };

class DevStore {
 public:
  DevStore() = default;
  ~DevStore();
  DevStore(const DevStore&) = delete;
  DevStore& operator=(const DevStore&) = delete;

  // Opens (creating when missing) the database file, with the catalogue's
  // own topics 172, 173 and 174 in it. False on failure.
  bool Open(const std::string& path);

  // Forum accounts: a known user name must give its password; an e-mail
  // address may belong to one account only.
  AccountCheck CheckForumAccount(const std::string& username, const std::string& email,
                                 const std::string& password, int64_t* userId);

  // Creates a topic with its first post; 0 on failure.
  int64_t CreateTopic(int64_t userId, const std::string& title, const std::string& content,
                      const std::string& sysinfo, const std::string& image);
  // The store directory and image name a topic expects, empty when none.
  bool TopicExpectsImage(const std::string& storeDirectory, const std::string& fileName);
  std::optional<ForumTopic> LoadTopic(int64_t id);
  std::vector<ForumTopic> ListTopics(int limit);
  TopicInfo GetTopicInfo(int64_t id);
  // Adds a reply; returns the new post id or 0 when the topic does not exist.
  int64_t AddReply(int64_t topicId, const std::string& author, const std::string& content);
  // Marks a post of the topic as best answer (the last reply when postId is 0).
  // False when the topic or the post does not exist.
  bool MarkBestAnswer(int64_t topicId, int64_t postId);

  // Assistance accounts.
  // Registers an account; an empty text on success, else the reason.
  std::string SignUp(const std::string& username, const std::string& email, const std::string& password);
  // The account's token (issued at the first sign-in), empty when refused.
  std::string SignIn(const std::string& emailOrUsername, const std::string& password);
  // The user id of a token, 0 when unknown.
  int64_t UserOfToken(const std::string& token);
  bool SignOut(const std::string& token);
  // Queues a message for a user given by name or e-mail; false when unknown.
  bool QueueAssistMessage(const std::string& user, int64_t topicId, const std::string& title);
  std::vector<AssistMessage> WaitingMessages(int64_t userId);
  void MarkMessagesRead(int64_t userId, int64_t topicId);

  // Switches: "update-build", "news-id", "ad-mode"...; def when unset.
  std::string GetSetting(const std::string& key, const std::string& def);
  bool SetSetting(const std::string& key, const std::string& value);

 private:
  bool Exec(const char* sql);
  bool SeedCatalogueTopics();
  sqlite3* db_ = nullptr;
};

// "yyyy-mm-dd HH:mm:ss" of the current local time.
std::string NowText();

}  // namespace omk::dev
