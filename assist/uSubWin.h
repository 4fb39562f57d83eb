#pragma once
// TFrmSubWeb: the topic window, a second browser window in which the main
// window shows topic pages, modally. Its own navigation rules hand
// advertisement clicks to the user's browser, topic editing back to the main
// window, and sign-in and sign-up links to the client's dialogs.
#include <string>

#include "assist/BrowserDocument.h"
#include "assist/BrowserHost.h"
#include "controls/Form.h"
#include "controls/QuelFrame.h"

namespace omk {

class TfrmOrvelAidmateMain;

class TFrmSubWeb : public TForm {
 public:
  explicit TFrmSubWeb(TfrmOrvelAidmateMain& main);
  ~TFrmSubWeb() override;

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TBrowserHost browser;
  // The address opened when the window is shown; empty: none.
  std::wstring Address;

  void BeforeNavigate(const std::wstring& url, bool& cancel);
  void DocumentComplete(const std::wstring& url);
  // The window's browser opens url.
  void OpenAddress(const std::wstring& url);
  // Reloads the page shown.
  void Reload();

  // The topic sign-in and registration flows (the client's by default).
  std::function<void()> SignInFlow, RegisterFlow;
  // Opens an address outside the client (the system's browser by default).
  std::function<void(const std::wstring& url)> OpenOutside;
  // The document the page call goes to (the browser's by default).
  TPageDocument* Document = nullptr;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceBrowser();
  TfrmOrvelAidmateMain& main_;
  TBrowserDocument browserDocument_{browser};
};

}  // namespace omk
