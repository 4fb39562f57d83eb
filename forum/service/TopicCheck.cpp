#include "forum/service/TopicCheck.h"

#include "forum/ForumConstants.h"
#include "forum/TCheckThread.h"
#include "platform/win/ServerSettingsFile.h"

namespace omk {

TOrvelMendkitTip::CheckStarter TopicCheckStarter(const std::wstring& program_folder, WaitLoop& loop) {
  return [program_folder, &loop](const std::wstring& topic_ids, std::function<void(const std::string&)> done) {
    ForumConstants forum = ForumConstantsFrom(LoadServerSettings(program_folder));
    auto* request = new TCheckThread(forum, topic_ids);
    // Runs on the request's own thread: the service has no window to carry it.
    request->OnTerminate = [request, done, &loop] {
      // Whatever part of a failed reply arrived is not a reply.
      std::string reply = request->Failed() ? std::string() : request->ReplyBytes();
      loop.Post([done, reply] { done(reply); });
    };
    if (!request->Start()) {
      delete request;
      loop.Post([done] { done(std::string()); });
    }
  };
}

}  // namespace omk
