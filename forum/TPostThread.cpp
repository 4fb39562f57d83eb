/*
 * Builds the post-topic form fields once in the constructor and sends the same list as a plain
 * form post on every Send.
 */
#include "forum/TPostThread.h"

namespace omk {

TPostThread::TPostThread(const ForumConstants& forum, const std::wstring& userName, const std::wstring& sysInfo,
                         const std::wstring& content, const std::wstring& title, const std::wstring& imageName,
                         const std::wstring& password, const std::wstring& email)
    : ForumRequest(forum, 5000) {
  fields_ = {{L"key", forum.accessKey},
             {L"owner_id", kForumOwnerId},
             {L"username", userName},
             {L"email", email},
             {L"password", password.empty() ? forum.fallbackPassword : password},
             {L"topic_title", title},
             {L"post_content", content},
             {L"post_sysinfo", sysInfo}};
  // The image field, when present, comes after the eight fixed fields.
  if (!imageName.empty()) fields_.push_back({L"image", imageName});
}

HttpResult TPostThread::Send(const PostOptions& options) { return HttpPost(Address(), fields_, options); }

}  // namespace omk
