#pragma once
// The main window's online extras: the update check (automatic after the
// start timer, or asked for by "Check new version"), the news query and the
// news window. Owned by the main window; a worker that ends after it finds
// nothing to report to.
#include <functional>
#include <memory>
#include <string>

#include "online/NewsReply.h"
#include "online/OnlineHost.h"

namespace omk {

class TFrmOMKMain;
class TFrmNews;
class NewsPageView;
class TFrmAbout;
class TFrmLikeit;

class MainOnline : public TOnlineHost {
 public:
  explicit MainOnline(TFrmOMKMain& main);
  ~MainOnline() override;
  MainOnline(const MainOnline&) = delete;
  MainOnline& operator=(const MainOnline&) = delete;

  // The start timer's tick: the automatic update check, or without it the news query.
  void StartTimerTick();
  // Does nothing while a check runs.
  void CheckUpdate(bool manual);
  // Does nothing when "Getnews" is off, or a query was made and no news
  // window has been shown since.
  void QueryNews();

  // The completions, on the user-interface thread.
  void UpdateDone(int build, const std::wstring& download_page);
  void NewsDone(const NewsReply& news);

  // The About box and the Like It window, modal, made for each opening.
  void ShowAbout();
  void ShowLikeit();
  // Seams for tests: the windows once they are on screen.
  std::function<void(TFrmAbout&)> OnAboutShown;
  std::function<void(TFrmLikeit&)> OnLikeitShown;

  // What the About box and the Like It window use of the main window.
  std::wstring Text(const std::wstring& section, const std::wstring& key,
                    const std::wstring& english) const override;
  void TranslateWindow(TForm& window, const std::wstring& formName, bool imageHints) override;
  HWND MainHandle() const override;
  std::wstring WebSite() const override;
  std::wstring VersionText() const override;

  bool UpdateCheckRunning() const { return updateRunning_; }
  bool NewsQueryMade() const { return newsQueried_; }
  // The news window once a message has been shown (null before).
  TFrmNews* NewsWindow() const { return news_.get(); }
  // Seam for tests: the browser the news window is made with (null: the system's).
  std::function<std::unique_ptr<NewsPageView>()> NewsViewFactory;

 private:
  void ShowNews(const NewsReply& news);

  TFrmOMKMain& main_;
  bool updateRunning_ = false;
  bool manualCheck_ = false;
  bool newsQueried_ = false;
  std::unique_ptr<TFrmNews> news_;
  // Shared with the running workers, which may end after this object.
  std::shared_ptr<MainOnline*> self_ = std::make_shared<MainOnline*>(this);
};

}  // namespace omk
