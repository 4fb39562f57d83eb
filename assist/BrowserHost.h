#pragma once
// TBrowserHost: the system's web browser control (the Internet Explorer
// engine) placed into one of our windows. See BrowserHost.cpp for how the
// control is hosted and why.
//
// The host raises the control's navigation events as plain calls on the
// user-interface thread: BeforeNavigate may cancel a navigation; the others
// report. A handler that throws is logged and the navigation goes on.
#include <windows.h>
#include <exdisp.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/win/Handles.h"

namespace omk {

class BrowserSite;

class TBrowserHost {
 public:
  TBrowserHost();
  ~TBrowserHost();
  TBrowserHost(const TBrowserHost&) = delete;
  TBrowserHost& operator=(const TBrowserHost&) = delete;

  // Creates the control as a child of parent, covering rect (client pixels),
  // activated in place and showing. COM must be initialised on the calling
  // thread. False when the control could not be created or activated.
  bool Create(HWND parent, const RECT& rect);
  bool Created() const { return static_cast<bool>(browser_); }
  // Moves the control to cover rect (client pixels).
  void SetBounds(const RECT& rect);
  // Opens an address; false when the control refused it.
  bool Navigate(const std::wstring& url);
  // Reloads the current page.
  bool Refresh();
  // The address of the current document, empty when there is none.
  std::wstring LocationUrl() const;
  // The control's interface (null before Create).
  IWebBrowser2* Browser() const { return browser_.Get(); }
  // The control's own window, when it has one.
  HWND ControlWindow() const;
  // Disconnects the events and closes the control (also done on destruction).
  void Destroy();

  // url: where the browser is about to go; set cancel to stop it.
  std::function<void(const std::wstring& url, bool& cancel)> OnBeforeNavigate;
  // The browser or one of its frames completed a navigation to url.
  std::function<void(const std::wstring& url)> OnNavigateComplete;
  // The document at url (or a frame's) has loaded.
  std::function<void(const std::wstring& url)> OnDocumentComplete;
  // A navigation to url failed with status (an HTTP status or an error code).
  std::function<void(const std::wstring& url, long status)> OnNavigateError;

 private:
  friend class BrowserSite;
  BrowserSite* site_ = nullptr;  // one reference held while created
  ComPtr<IOleObject> object_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPoint> events_;
  DWORD cookie_ = 0;
  HWND parent_ = nullptr;
  RECT rect_{};
};

}  // namespace omk
