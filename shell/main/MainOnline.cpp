/*
 * Connects the main window to the update check, the news query and the About and Like It windows.
 * CheckUpdate and QueryNews start workers whose completions call UpdateDone and NewsDone; the
 * updateRunning_ and newsQueried_ flags keep a second worker of each kind from starting. Workers
 * reach this object only through a weak pointer to self_, which the destructor empties, so a
 * worker that finishes later calls nothing.
 */
#include "shell/main/MainOnline.h"

#include "controls/QuelMsgBox.h"
#include "online/TCheckUpdate.h"
#include "online/TGetNews.h"
#include "online/UpdateReply.h"
#include "online/uAbout.h"
#include "online/uLikeit.h"
#include "online/uNews.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"

namespace omk {

MainOnline::MainOnline(TFrmOMKMain& main) : main_(main) {}

// Workers holding a weak pointer now find null and drop their result.
MainOnline::~MainOnline() { *self_ = nullptr; }

void MainOnline::StartTimerTick() {
  // With the update check on, the news query follows from UpdateDone instead of starting here.
  if (main_.Config.check_update)
    CheckUpdate(false);
  else if (main_.Config.get_news)
    QueryNews();
}

void MainOnline::CheckUpdate(bool manual) {
  if (updateRunning_) return;
  manualCheck_ = manual;
  auto* worker = new TCheckUpdate(main_.Servers.web_site + kUpdateInfoPath, main_.BuildNumber, main_.Servers.web_site);
  std::weak_ptr<MainOnline*> owner = self_;
  worker->OnCheckDone = [owner](int build, const std::wstring& page) {
    // The lock and the null test together skip the call once this object is gone.
    std::shared_ptr<MainOnline*> self = owner.lock();
    if (self && *self) (*self)->UpdateDone(build, page);
  };
  // A worker that fails to start is deleted here, and the flag stays false so a later check can
  // run.
  updateRunning_ = worker->Start();
  if (!updateRunning_) delete worker;
}

void MainOnline::UpdateDone(int build, const std::wstring& download_page) {
  // Only an automatic check goes on to the news query; a manual one does not.
  if (!manualCheck_ && main_.Config.get_news) QueryNews();
  if (OffersNewerBuild({build, download_page}, main_.BuildNumber)) {
    const std::wstring text =
        Translate(L"Message", L"NewVer", L"A new version is available! Do you want upgrade it now?");
    // Only a Yes answer opens the download page.
    if (main_.ShowMsgBox(text, Translate(L"Translation", L"Confirm", L"Confirmation"), mbYesNo, miQuestion) ==
        mrYes)
      OpenOutsideAddress(main_.Handle(), download_page);
  } else if (manualCheck_) {
    main_.ShowMsgBox(Translate(L"Message", L"NoNewVer", L"No effective update found."),
                     Translate(L"Translation", L"Information", L"Information"), mbOK, miInformation);
    manualCheck_ = false;
  }
  // Cleared last, so CheckUpdate accepts a new request only once this report is done.
  updateRunning_ = false;
}

void MainOnline::QueryNews() {
  if (!main_.Config.get_news || newsQueried_) return;
  auto* worker = new TGetNews(main_.Servers.web_site + kNewsInfoPath, main_.Servers.web_site);
  std::weak_ptr<MainOnline*> owner = self_;
  worker->OnNewsDone = [owner](const NewsReply& news) {
    std::shared_ptr<MainOnline*> self = owner.lock();
    if (self && *self) (*self)->NewsDone(news);
  };
  // A failed start leaves the flag false, so a later call may try again.
  newsQueried_ = worker->Start();
  if (!newsQueried_) delete worker;
}

void MainOnline::NewsDone(const NewsReply& news) {
  // A message already shown (or none) leaves the query made: no second one this run.
  if (!IsNewsToShow(news, main_.Config.msg_id)) return;
  ShowNews(news);
  // Remembering the message's id keeps the same message from being shown again; clearing the flag
  // allows another query.
  main_.Config.msg_id = news.msg_id;
  newsQueried_ = false;
}

void MainOnline::ShowNews(const NewsReply& news) {
  // The news window is made once and reused; without a factory it is given null.
  if (!news_) news_ = std::make_unique<TFrmNews>(main_.Handle(), NewsViewFactory ? NewsViewFactory() : nullptr);
  news_->ShowNews(news.page, news.width, news.height, LanguageFont(),
                  Translate(L"Message", L"Newsletter", L"Newsletter"), Translate(L"GUI", L"ButtonClose", L"Close"));
}

void MainOnline::ShowAbout() {
  // Each opening makes a new window on the stack, with this object as its host, and Execute shows
  // it modally.
  TFrmAbout window(*this);
  window.OnShown = OnAboutShown;
  window.Execute();
}

void MainOnline::ShowLikeit() {
  TFrmLikeit window(*this);
  window.OnShown = OnLikeitShown;
  window.Execute();
}

std::wstring MainOnline::Text(const std::wstring& section, const std::wstring& key,
                              const std::wstring& english) const {
  return Translate(section, key, english);
}

void MainOnline::TranslateWindow(TForm& window, const std::wstring& formName, bool imageHints) {
  TranslateFormOptions options;
  // Label hints are never translated in these windows; image hints only when the caller asks.
  options.label_hints = false;
  options.image_hints = imageHints;
  TranslateForm(window, formName, options);
}

HWND MainOnline::MainHandle() const { return main_.Handle(); }
std::wstring MainOnline::WebSite() const { return main_.Servers.web_site; }
std::wstring MainOnline::VersionText() const { return main_.VersionText; }

}  // namespace omk
