#pragma once
// TFrmNews: the news window. It opens the news page in its browser out of
// sight below the work area of the main window's monitor, shows itself
// (without taking the activation) once the page has loaded, slides up into
// the bottom right corner, stays a minute and fades out. The mouse over its
// frame keeps it open at full opacity until the user closes it. It is made
// once and reused for later messages.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/Form.h"
#include "controls/QuelFrame.h"
#include "controls/Timer.h"
#include "online/NewsMotion.h"
#include "online/NewsPageView.h"

namespace omk {

class TFrmNews : public TForm {
 public:
  // owner: the main window; view: the page's browser (null: the system's).
  explicit TFrmNews(HWND owner, std::unique_ptr<NewsPageView> view = nullptr);
  ~TFrmNews() override;

  // Sizes and places the window for a page of width x height (both non-zero,
  // else its own size), gives it face, caption and the close button's hint
  // and opens page; the window shows itself when the page has loaded, or
  // closes when it has not.
  void ShowNews(const std::wstring& page, int width, int height, const TFont& face, const std::wstring& caption,
                const std::wstring& closeHint = L"Close");

  // The work area the window slides into, in pixels; default: that of the
  // owner's monitor.
  std::function<RECT()> WorkArea;

  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TTimer tmrslide{this, L"tmrslide", kNewsSlideIntervalMs};
  TTimer tmrclose{this, L"tmrclose", kNewsShowMs};

  void DocumentComplete();
  void tmrslideTimer();
  void tmrcloseTimer();
  // The mouse over the frame (also while it slides in): no fade, full
  // opacity, until the user closes it.
  void FrameMouseMove();

  // The opacity now (255 while not fading).
  int Opacity() const { return fade_.Opacity(); }
  NewsPageView& View() { return *view_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CloseNews();
  void SetOpacity(bool layered, int opacity);
  RECT CurrentWorkArea() const;
  NewsSize PixelSize() const;

  HWND owner_;
  std::unique_ptr<NewsPageView> view_;
  bool viewReady_ = false;
  bool kept_ = false;  // the mouse has been over it: it stays
  NewsFade fade_;
};

}  // namespace omk
