/*
 * Fetches the news document on a worker, reads it against web_site_ into news_ and passes news_ to
 * OnNewsDone through Synchronize.
 */
#include "online/TGetNews.h"

#include "online/DocumentFetch.h"

namespace omk {

TGetNews::TGetNews(std::wstring address, std::wstring web_site)
    : address_(std::move(address)), web_site_(std::move(web_site)) {}

void TGetNews::Execute() {
  news_ = ReadNewsReply(FetchDocument(address_), web_site_);
  Synchronize([this] {
    if (OnNewsDone) OnNewsDone(news_);
  });
}

}  // namespace omk
