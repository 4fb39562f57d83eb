#pragma once
// The update check's worker: fetches the update-information document at idle
// priority and hands the newest build and the download page to its
// completion event on the user-interface thread. Created by new, started
// with Start(); it frees itself afterwards.
#include <functional>
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk {

class TCheckUpdate : public WorkerThread {
 public:
  // build: the running build, kept when the reply names none.
  TCheckUpdate(std::wstring address, int build, std::wstring web_site);

  // Runs on the user-interface thread with the build and the download page.
  std::function<void(int build, const std::wstring& download_page)> OnCheckDone;

 protected:
  void Execute() override;

 private:
  std::wstring address_;
  int build_;
  std::wstring web_site_;
  std::wstring download_page_;
};

}  // namespace omk
