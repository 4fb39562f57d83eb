/*
 * Sends the screenshot as a multipart post built once in the constructor: three text parts with an
 * empty third member, then upload_image with an empty value and the local image path.
 */
#include "forum/TUploadThread.h"

namespace omk {

TUploadThread::TUploadThread(const ForumConstants& forum, const std::wstring& imagePath,
                             const std::wstring& storeDirectory)
    : ForumRequest(forum, 10000) {
  parts_ = {{L"key", forum.accessKey, L""},
            {L"owner_id", kForumOwnerId, L""},
            {L"store_directory", storeDirectory, L""},
            {L"upload_image", L"", imagePath}};
}

HttpResult TUploadThread::Send(const PostOptions& options) { return HttpPostMultipart(Address(), parts_, options); }

}  // namespace omk
