#pragma once
// The news query's worker: fetches the news-information document and hands
// the page, its size and the message identifier to its completion event on
// the user-interface thread. Created by new, started with Start(); it frees
// itself afterwards.
#include <functional>
#include <string>

#include "online/NewsReply.h"
#include "platform/win/WorkerThread.h"

namespace omk {

class TGetNews : public WorkerThread {
 public:
  TGetNews(std::wstring address, std::wstring web_site);

  std::function<void(const NewsReply& news)> OnNewsDone;

 protected:
  void Execute() override;

 private:
  std::wstring address_;
  std::wstring web_site_;
  NewsReply news_;
};

}  // namespace omk
