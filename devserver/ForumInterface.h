#pragma once
// The forum interface "/ovpe_interface.php": post topic, upload image and get
// topic info, told apart by the fields they carry. Every answer is one JSON
// object with "msg"; bad requests get the operation's error value.
#include <string>

#include "devserver/DevStore.h"
#include "devserver/FormFields.h"

namespace omk::dev {

struct ForumSettings {
  std::string accessKey = "e7b3d08c4f1a96e2d5c07b8f3a61e9d4";
  std::string ownerId = "1004";
  std::string uploadFolder;  // where uploaded images go, one folder per store directory
};

struct UploadedFile {
  bool present = false;
  std::string fileName;
  std::string content;
};

// fields: the form fields (or the text parts of a multipart body).
std::string HandleForumRequest(DevStore& store, const ForumSettings& settings, const FormFields& fields,
                               const UploadedFile& file);

// A plausible e-mail address: one "@", something before it, a dot after it, no blanks.
bool LooksLikeEmail(const std::string& email);

}  // namespace omk::dev
