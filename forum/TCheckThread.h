#pragma once
// Get topic info: the number of posts and the best answer of a list of topics.
#include "forum/ForumRequest.h"

namespace omk {

class TCheckThread : public ForumRequest {
 public:
  // topicIds: decimal ids joined by ",".
  TCheckThread(const ForumConstants& forum, const std::wstring& topicIds);
  const std::vector<PostField>& Fields() const { return fields_; }

 protected:
  HttpResult Send(const PostOptions& options) override;

 private:
  std::vector<PostField> fields_;
};

}  // namespace omk
