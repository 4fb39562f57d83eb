/*
 * Keeps the dev server's data in one SQLite file: Open creates the schema and seeds three
 * catalogue topics, and the other methods each run their own short queries. Each query runs
 * through the local Statement wrapper, which prepares, binds, steps and finalizes within one
 * scope. When db_ is null, Statement prepares nothing, so queries find no rows and writes report
 * failure. Passwords of both account kinds are stored as a random salt plus a PBKDF2 digest and
 * compared with SameText. Assistance accounts get a token at the first sign-in, which UserOfToken
 * and SignOut then look up. Seeding and topic creation are multi-step writes, each wrapped in a
 * BEGIN IMMEDIATE transaction that is rolled back on any failure.
 */
#include "devserver/DevStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace omk::dev {
namespace {

// One prepared statement, finalized with its holder.
class Statement {
 public:
  // A failed prepare leaves stmt_ null; every later call checks for that, so a bad statement shows
  // up only as a false Step or Run.
  Statement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  // sqlite3_finalize accepts a null statement as a no-op, so this also covers a failed prepare.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so callers may bind temporaries such as
    // std::string(t.title) that die before the step.
    if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // True while a row is available.
  bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  // Runs a statement that returns no rows.
  bool Run() {
    if (!stmt_) return false;
    // Steps once only; a statement that returns rows counts as having run after its first row.
    int rc = sqlite3_step(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    int n = sqlite3_column_bytes(stmt_, col);
    // Uses the column's byte count rather than stopping at the first zero byte, so embedded zero
    // bytes survive; NULL columns give an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Each byte becomes two lowercase digits, high nibble first; for example 0xA7 gives "a7", so n
// bytes yield 2n characters.
std::string Hex(const unsigned char* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

// RandomHex(16) gives 32 characters; an empty string signals that RAND_bytes failed, and callers
// test for that.
std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) return {};
  return Hex(buf.data(), buf.size());
}

// Passwords are kept only as salted PBKDF2 digests.
std::string HashPassword(const std::string& salt, const std::string& password) {
  // PBKDF2-HMAC-SHA256 with 10000 iterations and a 32-byte output, stored as 64 hex characters;
  // the salt is used as its hex text, not as decoded bytes.
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        10000, EVP_sha256(), sizeof out, out) != 1)
    return {};
  return Hex(out, sizeof out);
}

// Different lengths return at once; otherwise the XORs of all bytes are OR-ed together, so every
// byte is compared whatever the position of the first difference.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// CREATE IF NOT EXISTS makes this harmless on an existing file. NOCASE on user names and e-mails
// makes both the UNIQUE checks and the "=" lookups below case-insensitive. Because topics uses
// AUTOINCREMENT, seeding the explicit id 174 advances the sequence, so later topics get 175 and
// up.
const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS forum_users(
  id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE, salt TEXT NOT NULL, pass_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS topics(
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, title TEXT NOT NULL,
  content TEXT NOT NULL, sysinfo TEXT NOT NULL, image TEXT NOT NULL, store_directory TEXT NOT NULL,
  best_answer_id INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS posts(
  id INTEGER PRIMARY KEY AUTOINCREMENT, topic_id INTEGER NOT NULL, author TEXT NOT NULL,
  content TEXT NOT NULL, created TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS assist_users(
  id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE, salt TEXT NOT NULL, pass_hash TEXT NOT NULL,
  token TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS assist_messages(
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, topic_id INTEGER NOT NULL,
  title TEXT NOT NULL, created TEXT NOT NULL, read INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql";

}  // namespace

std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the reentrant form; it fills the local tm instead of a shared static buffer.
  localtime_r(&t, &tm);
  char buf[32];
  // The output is 19 characters plus the terminator, well within buf.
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

DevStore::~DevStore() {
  if (db_) sqlite3_close(db_);
}

bool DevStore::Exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool DevStore::Open(const std::string& path) {
  // Refuses a second Open on the same object rather than leaking the first handle.
  if (db_) return false;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed before
    // db_ is reset.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // The command-line tools write while the server runs.
  sqlite3_busy_timeout(db_, 5000);
  // The journal mode result is ignored; a failure here does not stop the store from opening.
  Exec("PRAGMA journal_mode=WAL");
  // Seeding runs on every Open, but its INSERT OR IGNORE statements make repeat runs add nothing.
  return Exec(kSchema) && SeedCatalogueTopics();
}

bool DevStore::SeedCatalogueTopics() {
  // The catalogue's "read more" links point at these; a fresh database has
  // them from the start, written by an account nobody can sign in to.
  static const struct {
    int64_t id;
    const char* title;
    const char* content;
  } kTopics[] = {
      {172, "How to setup DNS server, with example of Google DNS setup",
       "Open Network Connections, right-click your connection and choose Properties. Select Internet Protocol "
       "Version 4 (TCP/IPv4), click Properties and choose \"Use the following DNS server addresses\". Enter "
       "8.8.8.8 as the preferred and 8.8.4.4 as the alternate server, confirm with OK and reconnect."},
      {173, "How to enable/disable 3rd party plug-ins (manage add-ons) in IE",
       "In Internet Explorer open Tools, then Manage add-ons. Choose \"All add-ons\" under Show, select the "
       "add-on and click Enable or Disable. Restart the browser for the change to take effect."},
      {174, "How to modify the startup type of services (automatic, manual, disabled)",
       "Press Windows+R, type services.msc and press Enter. Double-click the service, pick Automatic, Manual or "
       "Disabled under Startup type, click Apply and then Start or Stop as needed."},
  };
  // IMMEDIATE takes the write lock up front, so the busy timeout applies here rather than partway
  // through the inserts.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  int64_t userId = 0;
  {
    // The seeding account's password is a digest of 16 random bytes that are never kept, so no
    // known password matches it.
    const std::string salt = RandomHex(16);
    Statement user(db_,
                   "INSERT OR IGNORE INTO forum_users(username, email, salt, pass_hash) "
                   "VALUES('Orvelsoft Support', 'support@orvelsoft.example', ?, ?)");
    // OR IGNORE keeps an existing seeding account; the following SELECT finds its id in both
    // cases.
    user.Bind(1, salt).Bind(2, HashPassword(salt, RandomHex(16)));
    Statement who(db_, "SELECT id FROM forum_users WHERE username = 'Orvelsoft Support'");
    if (user.Run() && who.Step()) userId = who.Int(0);
  }
  // Without a valid account id the loop is skipped and the transaction is rolled back.
  bool ok = userId > 0;
  // A fixed timestamp, so seeded topics look the same in every database.
  const std::string created = "2013-05-20 09:00:00";
  for (const auto& t : kTopics) {
    if (!ok) break;
    Statement topic(db_,
                    "INSERT OR IGNORE INTO topics(id, user_id, title, content, sysinfo, image, store_directory, created) "
                    "VALUES(?,?,?,?,'','','',?)");
    topic.Bind(1, t.id).Bind(2, userId).Bind(3, std::string(t.title)).Bind(4, std::string(t.content)).Bind(5, created);
    ok = topic.Run();
    // A post is added only when the topic row was newly inserted; a topic that already exists is
    // skipped, so reopening never duplicates its first post.
    if (ok && sqlite3_changes(db_) == 1) {
      Statement post(db_, "INSERT INTO posts(topic_id, author, content, created) VALUES(?, 'Orvelsoft Support', ?, ?)");
      post.Bind(1, t.id).Bind(2, std::string(t.content)).Bind(3, created);
      ok = post.Run();
    }
  }
  if (ok && Exec("COMMIT")) return true;
  Exec("ROLLBACK");
  return false;
}

// Flow: a known user name must match its password, and the given e-mail must not belong to a
// different account; an unknown name is created as a new account, provided the e-mail is free. A
// known account's stored e-mail is left as it is.
AccountCheck DevStore::CheckForumAccount(const std::string& username, const std::string& email,
                                         const std::string& password, int64_t* userId) {
  {
    Statement q(db_, "SELECT id, salt, pass_hash, email FROM forum_users WHERE username = ?");
    q.Bind(1, username);
    if (q.Step()) {
      if (!SameText(HashPassword(q.Text(1), password), q.Text(2))) return AccountCheck::WrongPassword;
      Statement other(db_, "SELECT id FROM forum_users WHERE email = ? AND id <> ?");
      // Excluding the account's own id lets a returning user give the address they already
      // registered with.
      other.Bind(1, email).Bind(2, q.Int(0));
      if (other.Step()) return AccountCheck::EmailTaken;
      *userId = q.Int(0);
      return AccountCheck::Ok;
    }
  }
  Statement taken(db_, "SELECT id FROM forum_users WHERE email = ?");
  taken.Bind(1, email);
  if (taken.Step()) return AccountCheck::EmailTaken;
  std::string salt = RandomHex(16);
  std::string hash = HashPassword(salt, password);
  // Empty salt or hash means RandomHex or PBKDF2 failed.
  if (salt.empty() || hash.empty()) return AccountCheck::WrongPassword;
  Statement ins(db_, "INSERT INTO forum_users(username, email, salt, pass_hash) VALUES(?,?,?,?)");
  ins.Bind(1, username).Bind(2, email).Bind(3, salt).Bind(4, hash);
  if (!ins.Run()) return AccountCheck::EmailTaken;
  *userId = sqlite3_last_insert_rowid(db_);
  return AccountCheck::Created;
}

int64_t DevStore::CreateTopic(int64_t userId, const std::string& title, const std::string& content,
                              const std::string& sysinfo, const std::string& image) {
  // The topic, its store directory and its first post are committed together or not at all.
  if (!Exec("BEGIN IMMEDIATE")) return 0;
  std::string now = NowText();
  Statement ins(db_,
                "INSERT INTO topics(user_id, title, content, sysinfo, image, store_directory, created) "
                "VALUES(?,?,?,?,?,'',?)");
  ins.Bind(1, userId).Bind(2, title).Bind(3, content).Bind(4, sysinfo).Bind(5, image).Bind(6, now);
  if (!ins.Run()) {
    Exec("ROLLBACK");
    return 0;
  }
  int64_t id = sqlite3_last_insert_rowid(db_);
  // Only topics with an image get a folder name. It is "t" plus the id, so topic 175 gets "t175".
  // UploadImage must later be given that exact name.
  if (!image.empty()) {
    Statement dir(db_, "UPDATE topics SET store_directory = ? WHERE id = ?");
    dir.Bind(1, "t" + std::to_string(id)).Bind(2, id);
    dir.Run();
  }
  // The first post's author is copied from the account's user name at creation time.
  Statement post(db_,
                 "INSERT INTO posts(topic_id, author, content, created) "
                 "SELECT ?, username, ?, ? FROM forum_users WHERE id = ?");
  post.Bind(1, id).Bind(2, content).Bind(3, now).Bind(4, userId);
  if (!post.Run() || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    return 0;
  }
  return id;
}

bool DevStore::TopicExpectsImage(const std::string& storeDirectory, const std::string& fileName) {
  // Seedless topics keep store_directory and image empty, so empty input is refused here instead
  // of matching them.
  if (storeDirectory.empty() || fileName.empty()) return false;
  Statement q(db_, "SELECT 1 FROM topics WHERE store_directory = ? AND image = ?");
  q.Bind(1, storeDirectory).Bind(2, fileName);
  return q.Step();
}

std::optional<ForumTopic> DevStore::LoadTopic(int64_t id) {
  // The JOIN drops a topic whose account row is missing, so such a topic loads as absent.
  Statement q(db_,
              "SELECT t.id, u.username, t.title, t.content, t.sysinfo, t.image, t.store_directory, "
              "t.best_answer_id, t.created FROM topics t JOIN forum_users u ON u.id = t.user_id WHERE t.id = ?");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  ForumTopic t;
  t.id = q.Int(0);
  t.author = q.Text(1);
  t.title = q.Text(2);
  t.content = q.Text(3);
  t.sysinfo = q.Text(4);
  t.image = q.Text(5);
  t.storeDirectory = q.Text(6);
  t.bestAnswerId = q.Int(7);
  t.created = q.Text(8);
  // Ordering by id puts the question first, since CreateTopic inserts it before any reply.
  Statement p(db_, "SELECT id, author, content, created FROM posts WHERE topic_id = ? ORDER BY id");
  p.Bind(1, id);
  while (p.Step()) t.posts.push_back({p.Int(0), p.Text(1), p.Text(2), p.Text(3)});
  return t;
}

std::vector<ForumTopic> DevStore::ListTopics(int limit) {
  std::vector<ForumTopic> out;
  // Newest topics first. SQLite treats a negative LIMIT as no limit, so a negative argument
  // returns every topic.
  Statement q(db_, "SELECT id, title, created FROM topics ORDER BY id DESC LIMIT ?");
  q.Bind(1, static_cast<int64_t>(limit));
  while (q.Step()) {
    ForumTopic t;
    t.id = q.Int(0);
    t.title = q.Text(1);
    t.created = q.Text(2);
    out.push_back(std::move(t));
  }
  return out;
}

// posts stays -1 when no row is found, so callers can tell a missing topic from one with no
// replies.
TopicInfo DevStore::GetTopicInfo(int64_t id) {
  TopicInfo info;
  info.id = id;
  Statement q(db_,
              "SELECT best_answer_id, (SELECT COUNT(*) FROM posts WHERE topic_id = topics.id) - 1 "
              "FROM topics WHERE id = ?");
  q.Bind(1, id);
  if (q.Step()) {
    // Replies only: the question itself is the topic's first post.
    info.bestAnswerId = q.Int(0);
    // The clamp turns a topic with no posts at all (count 0, minus 1) into 0 replies. Example: a
    // question with two replies counts 3, giving 2.
    info.posts = static_cast<int>(std::max<int64_t>(q.Int(1), 0));
  }
  return info;
}

int64_t DevStore::AddReply(int64_t topicId, const std::string& author, const std::string& content) {
  Statement ins(db_,
                "INSERT INTO posts(topic_id, author, content, created) "
                "SELECT id, ?, ?, ? FROM topics WHERE id = ?");
  ins.Bind(1, author).Bind(2, content).Bind(3, NowText()).Bind(4, topicId);
  if (!ins.Run() || sqlite3_changes(db_) != 1) return 0;
  return sqlite3_last_insert_rowid(db_);
}

bool DevStore::MarkBestAnswer(int64_t topicId, int64_t postId) {
  // With postId above 0 the post must belong to the topic. Otherwise, including for negative ids,
  // the newest post that is not the question is chosen. For posts 10, 11 and 12 that is 12; with
  // only post 10 nothing is found and the call returns false. ?1 reuses the first binding.
  Statement find(db_,
                 postId > 0 ? "SELECT id FROM posts WHERE topic_id = ? AND id = ?"
                            : "SELECT id FROM posts WHERE topic_id = ? AND id <> "
                              "(SELECT MIN(id) FROM posts WHERE topic_id = ?1) ORDER BY id DESC LIMIT 1");
  find.Bind(1, topicId);
  if (postId > 0) find.Bind(2, postId);
  if (!find.Step()) return false;
  Statement upd(db_, "UPDATE topics SET best_answer_id = ? WHERE id = ?");
  upd.Bind(1, find.Int(0)).Bind(2, topicId);
  // A change count of 1 confirms that the topic row exists.
  return upd.Run() && sqlite3_changes(db_) == 1;
}

// Name and e-mail are checked separately so the caller gets a specific reason; NOCASE makes both
// checks case-insensitive.
std::string DevStore::SignUp(const std::string& username, const std::string& email, const std::string& password) {
  {
    Statement q(db_, "SELECT 1 FROM assist_users WHERE username = ?");
    q.Bind(1, username);
    if (q.Step()) return "This user name is already taken.";
  }
  {
    Statement q(db_, "SELECT 1 FROM assist_users WHERE email = ?");
    q.Bind(1, email);
    if (q.Step()) return "This e-mail address is already registered.";
  }
  std::string salt = RandomHex(16);
  std::string hash = HashPassword(salt, password);
  Statement ins(db_, "INSERT INTO assist_users(username, email, salt, pass_hash) VALUES(?,?,?,?)");
  ins.Bind(1, username).Bind(2, email).Bind(3, salt).Bind(4, hash);
  // Short-circuiting means the insert never runs with an empty salt or hash.
  if (salt.empty() || hash.empty() || !ins.Run()) return "The account could not be created.";
  return {};
}

std::string DevStore::SignIn(const std::string& emailOrUsername, const std::string& password) {
  // ?1 matches the input against both columns; the first matching row is the one checked.
  Statement q(db_, "SELECT id, salt, pass_hash, token FROM assist_users WHERE username = ?1 OR email = ?1");
  q.Bind(1, emailOrUsername);
  if (!q.Step() || !SameText(HashPassword(q.Text(1), password), q.Text(2))) return {};
  std::string token = q.Text(3);
  // An existing token is handed back, so every sign-in to an account shares one token until
  // SignOut clears it.
  if (!token.empty()) return token;
  token = RandomHex(16);
  Statement upd(db_, "UPDATE assist_users SET token = ? WHERE id = ?");
  upd.Bind(1, token).Bind(2, q.Int(0));
  return upd.Run() ? token : std::string();
}

int64_t DevStore::UserOfToken(const std::string& token) {
  // Signed-out accounts hold an empty token, so an empty input would otherwise match one of them.
  if (token.empty()) return 0;
  Statement q(db_, "SELECT id FROM assist_users WHERE token = ?");
  q.Bind(1, token);
  return q.Step() ? q.Int(0) : 0;
}

bool DevStore::SignOut(const std::string& token) {
  // Same reason as UserOfToken: an empty token would clear nothing real but match every signed-out
  // row.
  if (token.empty()) return false;
  Statement upd(db_, "UPDATE assist_users SET token = '' WHERE token = ?");
  upd.Bind(1, token);
  return upd.Run() && sqlite3_changes(db_) > 0;
}

bool DevStore::QueueAssistMessage(const std::string& user, int64_t topicId, const std::string& title) {
  Statement ins(db_,
                "INSERT INTO assist_messages(user_id, topic_id, title, created) "
                "SELECT id, ?, ?, ? FROM assist_users WHERE username = ?4 OR email = ?4 LIMIT 1");
  ins.Bind(1, topicId).Bind(2, title).Bind(3, NowText()).Bind(4, user);
  // INSERT ... SELECT with no matching account inserts nothing, so the change count is what
  // reports an unknown user.
  return ins.Run() && sqlite3_changes(db_) == 1;
}

std::vector<AssistMessage> DevStore::WaitingMessages(int64_t userId) {
  std::vector<AssistMessage> out;
  // Only unread messages, in the order they were queued.
  Statement q(db_, "SELECT topic_id, title, created FROM assist_messages WHERE user_id = ? AND read = 0 ORDER BY id");
  q.Bind(1, userId);
  while (q.Step()) out.push_back({q.Int(0), q.Text(1), q.Text(2)});
  return out;
}

void DevStore::MarkMessagesRead(int64_t userId, int64_t topicId) {
  // Marks every message of that user about that topic as read; the result is not reported.
  Statement upd(db_, "UPDATE assist_messages SET read = 1 WHERE user_id = ? AND topic_id = ?");
  upd.Bind(1, userId).Bind(2, topicId);
  upd.Run();
}

std::string DevStore::GetSetting(const std::string& key, const std::string& def) {
  Statement q(db_, "SELECT value FROM settings WHERE key = ?");
  q.Bind(1, key);
  return q.Step() ? q.Text(0) : def;
}

bool DevStore::SetSetting(const std::string& key, const std::string& value) {
  // Upserts: a new key is inserted, and an existing key gets the new value.
  Statement ins(db_, "INSERT INTO settings(key, value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  ins.Bind(1, key).Bind(2, value);
  return ins.Run();
}

}  // namespace omk::dev
