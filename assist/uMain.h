#pragma once
// TfrmOrvelAidmateMain: Aidmate's one window. It shows the community site in
// the browser control and turns the site's sign-in, sign-up, sign-out,
// screenshot and topic links into the client's own dialogs and windows; it
// keeps the user's token (read from assist.ini when made, written back when
// destroyed) and asks the site for new messages every 30 seconds while a
// token is known.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assist/BrowserDocument.h"
#include "assist/BrowserHost.h"
#include "controls/Form.h"
#include "controls/QuelFrame.h"
#include "controls/Timer.h"

namespace omk {

class TFrmCatch;

// Where the client finds its hosts and its files.
struct TAidmateSetup {
  std::wstring ProgramFolder;   // ends in a backslash; holds assist.ini
  std::wstring InterfaceHost;   // the assistance interface's root, ending in "/"
  std::wstring Site;            // the community site's root, ending in "/"
  std::vector<std::wstring> Arguments;  // the command line's parameters
  std::wstring ExeName = L"Aidmate.exe";  // names the browser emulation value
};

class TfrmOrvelAidmateMain : public TForm {
 public:
  static constexpr wchar_t kWindowClass[] = L"TfrmOrvelAidmateMain";

  explicit TfrmOrvelAidmateMain(TAidmateSetup setup);
  ~TfrmOrvelAidmateMain() override;

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TBrowserHost browser;
  TTimer tmrPoll{this, L"tmrPoll", 1000};

  const TAidmateSetup& Setup() const { return setup_; }
  const std::wstring& Token() const { return token_; }
  void SetToken(const std::wstring& token) { token_ = token; }
  bool ShownOnce() const { return shownOnce_; }
  bool PageTold() const { return pageTold_; }
  bool CommandLinePagePending() const { return pending_; }
  // The full path of assist.ini.
  const std::wstring& AssistFile() const { return assistFile_; }

  // Tells a site page shown now the token (after a sign-in).
  void NotifyPage();
  // Opens an address in the window's browser.
  void OpenAddress(const std::wstring& url);
  // Creates the browser control, once: at the first showing, after the
  // window has painted, so that the window does not wait for the control.
  // True when the control exists.
  bool CreateBrowser();

  // The browser's events, as the control raises them.
  void BeforeNavigate(const std::wstring& url, bool& cancel);
  void NavigateComplete(const std::wstring& url);
  void DocumentComplete(const std::wstring& url);
  // One tick of the poll timer: the message check, then the 30 s interval.
  void PollTick();
  // The end of a message query with its reply.
  void MessageReplyArrived(const std::wstring& reply);

  // What the navigation rules start; the client's own by default (the sign-in
  // and registration dialogs, the topic window, the screen capture).
  std::function<void()> SignInFlow, RegisterFlow, ScreenshotFlow;
  std::function<void(const std::wstring& url)> TopicFlow;
  // The document the page calls go to (the browser's by default).
  TPageDocument* Document = nullptr;
  // After the token was written at destruction: the program ends here.
  std::function<void()> OnDestroyed;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FirstShow();
  void PlaceBrowser();
  void StartMessageCheck();
  void CaptureScreen();
  void CaptureEnded();
  void ShowTopic(const std::wstring& url);

  TAidmateSetup setup_;
  std::wstring assistFile_;
  std::wstring token_;
  bool shownOnce_ = false;
  bool pending_ = false;
  bool pageTold_ = false;
  bool tokenSaved_ = false;
  TBrowserDocument browserDocument_{browser};
  std::unique_ptr<TFrmCatch> capture_;
};

}  // namespace omk
