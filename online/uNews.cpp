/*
 * Drives the news popup through its life with two timers and a page view. ShowNews hides and
 * resizes the window, parks it below the work area at full opacity and starts navigation. The
 * view's DocumentComplete places the page body, shows the window without activating it and starts
 * tmrslide. tmrslideTimer moves the window up and, once it arrives, starts tmrclose unless the
 * mouse has kept it; tmrcloseTimer steps fade_ and hides the window at the end. Every failure goes
 * through CloseNews, which stops both timers and hides the window for reuse.
 */
#include "online/uNews.h"

#include "controls/Dpi.h"
#include "controls/PageStyle.h"
#include "online/NewsBrowser.h"
#include "platform/DiagnosticLog.h"

namespace omk {

TFrmNews::TFrmNews(HWND owner, std::unique_ptr<NewsPageView> view)
    : TForm(L"FrmNews", nullptr, nullptr, true), owner_(owner), view_(std::move(view)) {
  // With no view given, a NewsBrowser is used.
  if (!view_) view_ = std::make_unique<NewsBrowser>();
  SetClientSize(kNewsDefaultSize.width, kNewsDefaultSize.height);
  Color = kPageBackground;
  fxfrm1.SetBounds(0, 0, kNewsDefaultSize.width, kNewsDefaultSize.height);
  fxfrm1.CaptionHeight = kNewsCaptionHeight;
  fxfrm1.CornerRadius = 0;
  fxfrm1.SetCaption(L"Newsletter");
  SetCaption(L"Newsletter");
  fxfrm1.OnCloseClick = [this] { CloseNews(); };
  // The timers stay off until ShowNews and DocumentComplete start them.
  tmrslide.SetEnabled(false);
  tmrclose.SetEnabled(false);
  tmrslide.OnTimer = [this] { tmrslideTimer(); };
  tmrclose.OnTimer = [this] { tmrcloseTimer(); };
  OnKeyDown = [this](WPARAM key, bool& handled) {
    if (key != VK_ESCAPE) return;
    handled = true;
    CloseNews();
  };
  Loaded();
  // GWLP_HWNDPARENT makes the main window the owner, not a parent, so the popup stays a top-level
  // window tied to it.
  if (Handle() && owner_) SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
  // The view needs the window handle; if creation fails, viewReady_ stays false and each ShowNews
  // closes at once.
  if (Handle()) viewReady_ = view_->Create(Handle());
  view_->OnDocumentComplete = [this] { DocumentComplete(); };
  // A navigation error ends the message the same way a failed load does.
  view_->OnNavigateError = [this] { CloseNews(); };
}

TFrmNews::~TFrmNews() {
  // Timers stop and the view's callbacks are cleared first, so that no later tick or view event
  // calls into a form being destroyed.
  tmrslide.SetEnabled(false);
  tmrclose.SetEnabled(false);
  if (view_) view_->OnDocumentComplete = view_->OnNavigateError = nullptr;
}

RECT TFrmNews::CurrentWorkArea() const {
  // A set WorkArea overrides the monitor lookup. Otherwise the owner's monitor is used (this
  // window's if there is no owner, the primary as last resort). If GetMonitorInfoW fails, the work
  // area comes from SystemParametersInfoW.
  if (WorkArea) return WorkArea();
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  HMONITOR monitor = MonitorFromWindow(owner_ ? owner_ : Handle(), MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(monitor, &mi)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &mi.rcWork, 0);
  return mi.rcWork;
}

NewsSize TFrmNews::PixelSize() const {
  RECT r{};
  // The outer window size including the frame, which is what the position arithmetic uses.
  GetWindowRect(Handle(), &r);
  return {r.right - r.left, r.bottom - r.top};
}

void TFrmNews::ShowNews(const std::wstring& page, int width, int height, const TFont& face,
                        const std::wstring& caption, const std::wstring& closeHint) {
  if (!Handle()) return;
  // Stops a message that is still sliding or fading and hides it, so the reused window starts each
  // message fresh.
  tmrslide.SetEnabled(false);
  tmrclose.SetEnabled(false);
  Hide();
  // 2. The page's size, or the window's own.
  const NewsSize size = NewsWindowSize(width, height);
  SetClientSize(size.width, size.height);
  fxfrm1.SetBounds(0, 0, size.width, size.height);
  fxfrm1.Arrange();
  // 3. Out of sight below the work area.
  const RECT area = CurrentWorkArea();
  int left = 0, top = 0;
  // NewsStartPosition works out left and top from the work area and the outer size; SWP_NOACTIVATE
  // leaves the focus where the user has it.
  NewsStartPosition({area.left, area.top, area.right, area.bottom}, PixelSize(), &left, &top);
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // 4. The language's face and caption.
  for (TFont* font : {&Font, &fxfrm1.CaptionFont}) {
    font->Name = face.Name;
    font->Charset = face.Charset;
    font->Size = face.Size;
  }
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  fxfrm1.HintClose = closeHint;
  fxfrm1.Arrange();  // hands the hint to the close button
  // 5. Full opacity; the page loads meanwhile.
  kept_ = false;
  fade_.Reset();
  SetOpacity(false, 255);
  // Restores the full show interval, because fading shortens tmrclose's interval.
  tmrclose.SetInterval(kNewsShowMs);
  // Short-circuit: Navigate is never called on a view that was not created.
  if (!viewReady_ || !view_->Navigate(page)) {
    LogDiagnostic(L"news window", L"the news page cannot be opened");
    CloseNews();
  }
}

void TFrmNews::DocumentComplete() {
  // 6. Shown only with a body to show.
  if (!view_->PrepareBody()) {
    CloseNews();
    return;
  }
  // Each edge of the page rectangle, taken from the window size, goes through Scale before the
  // view is placed.
  const NewsRect page = NewsPageBounds({Width(), Height()});
  view_->Place({Scale(page.left), Scale(page.top), Scale(page.right), Scale(page.bottom)});
  // SW_SHOWNOACTIVATE keeps the focus in the user's window; UpdateWindow paints at once, before
  // the slide starts.
  TControl::SetVisible(true);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(Handle());
  tmrslide.SetEnabled(true);
}

void TFrmNews::tmrslideTimer() {
  // 7. Up by 20 until its bottom rests on the work area's.
  RECT r{};
  GetWindowRect(Handle(), &r);
  const RECT area = CurrentWorkArea();
  int top = r.top;
  // NewsSlideStep moves top and reports arrival; the move is applied on every tick, the final one
  // included.
  const bool arrived = NewsSlideStep({area.left, area.top, area.right, area.bottom}, PixelSize(), &top);
  SetWindowPos(Handle(), nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!arrived) return;
  tmrslide.SetEnabled(false);
  // A kept window never fades; otherwise tmrclose first waits its full show interval.
  if (!kept_) tmrclose.SetEnabled(true);
}

void TFrmNews::tmrcloseTimer() {
  // 8. After the minute, 10 less opacity every 33 ms down to 5, then closed.
  const bool goOn = fade_.Tick();
  tmrclose.SetInterval(fade_.IntervalMs());
  SetOpacity(true, fade_.Opacity());
  if (goOn) return;
  tmrclose.SetEnabled(false);
  CloseNews();
}

void TFrmNews::FrameMouseMove() {
  // 9. It stays until the user closes it.
  if (!IsWindowVisible(Handle()) || kept_) return;
  kept_ = true;
  tmrclose.SetEnabled(false);
  // Resetting fade_ makes Opacity() report 255 again.
  fade_.Reset();
  SetOpacity(false, 255);
}

void TFrmNews::CloseNews() {
  // The opacity stays as it was until the next message.
  tmrslide.SetEnabled(false);
  tmrclose.SetEnabled(false);
  Hide();
}

void TFrmNews::SetOpacity(bool layered, int opacity) {
  if (!Handle()) return;
  LONG_PTR ex = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  // The layered style is added only when missing, and the opacity is set as an alpha from 0 to
  // 255. Leaving the layered state removes the style and redraws the frame and all children.
  if (layered) {
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(Handle(), GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(opacity), LWA_ALPHA);
  } else if (ex & WS_EX_LAYERED) {
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

LRESULT TFrmNews::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Client and non-client moves both count, so the mouse over the caption also keeps the window;
  // every message still reaches the base class.
  if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) FrameMouseMove();
  return TForm::HandleMessage(msg, wParam, lParam);
}

}  // namespace omk
