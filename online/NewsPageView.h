#pragma once
// What the news window needs of the browser that shows the news page:
// navigate, place, and once the document is complete, tidy its body. Behind
// this interface so that the window's own rules (when to show, slide, fade,
// close) can be driven without a document, which the test system's browser
// never loads.
#include <windows.h>

#include <functional>
#include <string>

namespace omk {

class NewsPageView {
 public:
  virtual ~NewsPageView() = default;

  // Creates the browser as a hidden child of parent; false when it cannot be had.
  virtual bool Create(HWND parent) = 0;
  virtual bool Navigate(const std::wstring& url) = 0;
  // Places and shows the browser, in pixels of the parent's client area.
  virtual void Place(const RECT& pixels) = 0;
  // The loaded page without scroll bars, border and margin: its body's
  // "scroll" attribute "no", style border "none" and margin "0px". False
  // when the document has no body or a step fails.
  virtual bool PrepareBody() = 0;

  // Raised on the user-interface thread when the top document has loaded,
  // and when its navigation failed.
  std::function<void()> OnDocumentComplete;
  std::function<void()> OnNavigateError;
};

}  // namespace omk
