#pragma once
// Upload image: stores the screenshot of a topic just posted in the store
// directory the post's reply named. The file part carries the local file's
// name, which is the image name the post sent.
#include "forum/ForumRequest.h"

namespace omk {

class TUploadThread : public ForumRequest {
 public:
  TUploadThread(const ForumConstants& forum, const std::wstring& imagePath, const std::wstring& storeDirectory);
  const std::vector<UploadPart>& Parts() const { return parts_; }

 protected:
  HttpResult Send(const PostOptions& options) override;

 private:
  std::vector<UploadPart> parts_;
};

}  // namespace omk
