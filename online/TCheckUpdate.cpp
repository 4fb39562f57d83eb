/*
 * Runs the update check on an idle-priority worker. Execute fetches the document at address_ and
 * reads it against the running build. It stores the newest build and the download page in the
 * members, then hands both to OnCheckDone through Synchronize.
 */
#include "online/TCheckUpdate.h"

#include "online/DocumentFetch.h"
#include "online/UpdateReply.h"

namespace omk {

TCheckUpdate::TCheckUpdate(std::wstring address, int build, std::wstring web_site)
    : address_(std::move(address)), build_(build), web_site_(std::move(web_site)) {
  SetPriority(THREAD_PRIORITY_IDLE);
}

void TCheckUpdate::Execute() {
  UpdateReply reply = ReadUpdateReply(FetchDocument(address_), build_, web_site_);
  build_ = reply.build;
  download_page_ = reply.download_page;
  // The members were written on the worker just above and are read inside this lambda, which
  // Synchronize runs on the user-interface thread.
  Synchronize([this] {
    if (OnCheckDone) OnCheckDone(build_, download_page_);
  });
}

}  // namespace omk
