/*
 * Makes the service's check starter. Each call reads the forum address and key afresh, starts a
 * TCheckThread for the id list, and hands done either its reply bytes or an empty string when the
 * request failed.
 */
#include "forum/service/TopicCheck.h"

#include "forum/ForumConstants.h"
#include "forum/TCheckThread.h"
#include "platform/win/WorkerThread.h"
#include "platform/win/ServerSettingsFile.h"

namespace omk {

TOrvelMendkitTip::CheckStarter TopicCheckStarter(const std::wstring& program_folder) {
  return [program_folder](const std::wstring& topic_ids, std::function<void(const std::string&)> done) {
    ForumConstants forum = ForumConstantsFrom(LoadServerSettings(program_folder));
    auto* request = new TCheckThread(forum, topic_ids);
    request->OnTerminate = [request, done] {
      // Whatever part of a failed reply arrived is not a reply.
      done(request->Failed() ? std::string() : request->ReplyBytes());
    };
    // When the worker cannot start, done still gets its empty reply, posted to the main thread
    // instead of called here, as a real reply would be.
    if (!request->Start()) {
      delete request;
      UiThread::Post([done] { done(std::string()); });
    }
  };
}

}  // namespace omk
