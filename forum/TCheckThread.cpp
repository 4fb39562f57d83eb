/*
 * Fixes the topic-info form fields once in the constructor, passing 5000 to ForumRequest, and
 * posts them unchanged on each Send.
 */
#include "forum/TCheckThread.h"

namespace omk {

TCheckThread::TCheckThread(const ForumConstants& forum, const std::wstring& topicIds) : ForumRequest(forum, 5000) {
  fields_ = {{L"key", forum.accessKey}, {L"owner_id", kForumOwnerId}, {L"topic_ids", topicIds}};
}

HttpResult TCheckThread::Send(const PostOptions& options) { return HttpPost(Address(), fields_, options); }

}  // namespace omk
