#pragma once
// Post topic: creates a forum topic for a user, who is registered on the fly.
#include "forum/ForumRequest.h"

namespace omk {

class TPostThread : public ForumRequest {
 public:
  // An empty password sends the fallback password; an empty image name sends no "image" field.
  TPostThread(const ForumConstants& forum, const std::wstring& userName, const std::wstring& sysInfo,
              const std::wstring& content, const std::wstring& title, const std::wstring& imageName,
              const std::wstring& password, const std::wstring& email);
  // The form fields in the order they are sent.
  const std::vector<PostField>& Fields() const { return fields_; }

 protected:
  HttpResult Send(const PostOptions& options) override;

 private:
  std::vector<PostField> fields_;
};

}  // namespace omk
