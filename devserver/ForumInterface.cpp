/*
 * Serves one forum endpoint: HandleForumRequest chooses among upload image, get topic info and
 * post topic from what the request carries, and checks key and owner_id for each. PostTopic
 * validates its fields, resolves the account through CheckForumAccount and creates the topic. It
 * returns the store directory that a later UploadImage must name together with the announced
 * image. TopicInfoReply parses an id list and reports reply counts and best answers. Every answer
 * is compact JSON built by Reply.
 */
#include "devserver/ForumInterface.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "devserver/PlainName.h"

namespace omk::dev {
namespace {

using nlohmann::json;

// Compact output. The replace handler substitutes invalid UTF-8 from stored or decoded text
// instead of letting dump throw.
std::string Reply(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
std::string Msg(const char* msg) { return Reply(json{{"msg", msg}}); }

// Both the key and the owner id must equal the configured values exactly.
bool Authorized(const ForumSettings& s, const FormFields& f) {
  return FieldValue(f, "key") == s.accessKey && FieldValue(f, "owner_id") == s.ownerId;
}

std::string PostTopic(DevStore& store, const FormFields& f) {
  const std::string username = FieldValue(f, "username");
  const std::string email = FieldValue(f, "email");
  const std::string password = FieldValue(f, "password");
  const std::string title = FieldValue(f, "topic_title");
  const std::string content = FieldValue(f, "post_content");
  const std::string image = FieldValue(f, "image");
  // The e-mail is checked first, so a bad address gives email_error even when other fields are
  // also missing.
  if (!LooksLikeEmail(email)) return Msg("email_error");
  if (username.empty() || password.empty() || title.empty() || content.empty()) return Msg("post_topic_error");
  // The image name becomes the uploaded file's name in the topic's folder.
  if (!image.empty() && !IsPlainName(image)) return Msg("post_topic_error");
  int64_t userId = 0;
  switch (store.CheckForumAccount(username, email, password, &userId)) {
    case AccountCheck::WrongPassword: return Msg("password_error");
    case AccountCheck::EmailTaken: return Msg("email_has_been_registered");
    case AccountCheck::Ok:
    case AccountCheck::Created: break;
  }
  int64_t id = store.CreateTopic(userId, title, content, FieldValue(f, "post_sysinfo"), image);
  if (id == 0) return Msg("post_topic_error");
  auto topic = store.LoadTopic(id);
  // store_directory is empty when no image was announced; otherwise the client uploads into it,
  // for example "t175".
  return Reply(json{{"msg", "post_topic_complete"},
                    {"topic_id", id},
                    {"store_directory", topic ? topic->storeDirectory : std::string()}});
}

// The image must be the one a topic announced, so a name never leaves its folder.
std::string UploadImage(DevStore& store, const ForumSettings& s, const FormFields& f, const UploadedFile& file) {
  const std::string dir = FieldValue(f, "store_directory");
  // The file name and folder must match a topic's image and store_directory in the same row, and
  // both must be plain names, so the path built below stays inside uploadFolder.
  if (file.content.empty() || !IsPlainName(dir) || !IsPlainName(file.fileName) ||
      !store.TopicExpectsImage(dir, file.fileName) || s.uploadFolder.empty())
    return Msg("upload_image_error");
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(s.uploadFolder) / dir;
  // Errors are ignored here; a missing folder makes the write below fail instead.
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path target = folder / file.fileName;
  std::filesystem::path partial = folder / (file.fileName + ".part");
  {
    // Writing to a ".part" file and renaming it afterwards means the target name appears only once
    // the whole content is written.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
    if (!out) return Msg("upload_image_error");
  }
  std::filesystem::rename(partial, target, ec);
  return ec ? Msg("upload_image_error") : Msg("upload_image_complete");
}

// "12,7,9": every piece a positive decimal id.
bool ParseIds(const std::string& list, std::vector<int64_t>* ids) {
  size_t start = 0;
  while (true) {
    size_t end = list.find(',', start);
    std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // At most 18 digits keeps every value below 10^18, within int64 range, so strtoll cannot
    // overflow. An empty piece, as from "" or a trailing comma, rejects the whole list.
    if (piece.empty() || piece.size() > 18 || piece.find_first_not_of("0123456789") != std::string::npos)
      return false;
    ids->push_back(std::strtoll(piece.c_str(), nullptr, 10));
    // Lists of more than 1000 ids are refused.
    if (ids->size() > 1000) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string TopicInfoReply(DevStore& store, const FormFields& f) {
  std::vector<int64_t> ids;
  if (!ParseIds(FieldValue(f, "topic_ids"), &ids)) return Msg("get_topic_info_error");
  json topics = json::array();
  for (int64_t id : ids) {
    TopicInfo info = store.GetTopicInfo(id);
    // Unknown ids still get an entry, with posts -1 and best_answer_id 0.
    topics.push_back(json{{"id", info.id}, {"posts", info.posts}, {"best_answer_id", info.bestAnswerId}});
  }
  return Reply(json{{"msg", "get_topic_info_complete"}, {"topics", topics}});
}

}  // namespace

bool LooksLikeEmail(const std::string& email) {
  size_t at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return false;
  if (email.find_first_of(" \t\r\n") != std::string::npos) return false;
  size_t dot = email.find('.', at + 2);
  return dot != std::string::npos && dot + 1 < email.size();
}

std::string HandleForumRequest(DevStore& store, const ForumSettings& settings, const FormFields& fields,
                               const UploadedFile& file) {
  // The order decides the operation: an uploaded file wins over any fields, and topic_ids is
  // tested before topic_title. An unauthorized request gets the error value of the operation it
  // was routed to.
  if (file.present) return Authorized(settings, fields) ? UploadImage(store, settings, fields, file) : Msg("upload_image_error");
  if (HasField(fields, "topic_ids"))
    return Authorized(settings, fields) ? TopicInfoReply(store, fields) : Msg("get_topic_info_error");
  if (HasField(fields, "topic_title"))
    return Authorized(settings, fields) ? PostTopic(store, fields) : Msg("post_topic_error");
  return Msg("request_error");
}

}  // namespace omk::dev
