#pragma once
// The news window's browser: the system's WebBrowser control in a window of
// the system's own control container (the "AtlAxWin" class of atl.dll), with
// a small event sink for the document-complete event. The container does the
// OLE site work (client site, in-place activation), so that this file only
// navigates, places the window and reaches the document's body; everything
// it holds is released in its destructor.
#include <memory>

#include "online/NewsPageView.h"

namespace omk {

class NewsBrowser : public NewsPageView {
 public:
  NewsBrowser();
  ~NewsBrowser() override;
  NewsBrowser(const NewsBrowser&) = delete;
  NewsBrowser& operator=(const NewsBrowser&) = delete;

  bool Create(HWND parent) override;
  bool Navigate(const std::wstring& url) override;
  void Place(const RECT& pixels) override;
  bool PrepareBody() override;

  // The container window (null before Create or when it failed).
  HWND Window() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace omk
