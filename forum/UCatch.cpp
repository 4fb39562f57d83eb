/*
 * Freezes a picture of the whole virtual screen and covers the screen with a topmost window that
 * paints it, over which the user draws a rectangle by mouse or keyboard. Show fills screen_ and
 * origin_, and messages drive StartRectangle, MoveRectangle and Finish, which share anchor_,
 * pointer_ and the flags. Paint draws the band only onto a copy of the dirty part. That lets
 * Finish cut a clean region from screen_ for OnRegion before End hides the window and calls OnEnd.
 */
#include "forum/UCatch.h"

#include <windowsx.h>

#include <algorithm>

#include "controls/Dpi.h"
#include "platform/DiagnosticLog.h"
#include "platform/win/Handles.h"

namespace omk {

namespace {

// With desktop composition the screen shows a window the host has just hidden
// until the next frame is composed: waits for it (nothing without composition).
void WaitForComposedFrame() {
  // Looked up once, on the first call; without dwmapi.dll there is nothing to wait for.
  static const UniqueModule dwm(LoadLibraryW(L"dwmapi.dll"));
  if (!dwm) return;
  using Flush = HRESULT(WINAPI*)();
  static const auto flush = reinterpret_cast<Flush>(reinterpret_cast<void*>(GetProcAddress(dwm.Get(), "DwmFlush")));
  if (flush) flush();
}

// The virtual screen, every monitor, as one opaque picture; origin: the
// screen point of its pixel (0, 0).
bool FreezeScreen(TCanvas32& picture, POINT& origin) {
  WaitForComposedFrame();
  // The origin can be negative: a 1920-pixel monitor to the left of the primary one gives x =
  // -1920.
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (width <= 0 || height <= 0 || !picture.SetSize(width, height)) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  const BOOL copied = BitBlt(picture.Dc(), 0, 0, width, height, screen, x, y, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  if (!copied) return false;
  picture.Pixels().SetAlpha(255);  // GDI leaves the alpha channel undefined
  origin = {x, y};
  return true;
}

}  // namespace

const Bitmap32& CaptureMask() {
  static const Bitmap32 mask(1, 1, ArgbOf(26, 0, 0, 0));
  return mask;
}

TFrmCatch::TFrmCatch(TCatchSettings settings) : settings_(std::move(settings)) {
  PhysicalPixelsScope physical;
  // Created hidden at 1 by 1; a failure is only logged, and Show then answers false for want of a
  // handle.
  if (!CreateHandle(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP, settings_.Title.c_str(), 0, 0, 1, 1, nullptr))
    LogDiagnostic(L"screen capture", L"the capture window could not be made");
}

TFrmCatch::~TFrmCatch() {
  showing_ = false;
  DestroyHandle();
}

bool TFrmCatch::Show() {
  if (showing_) return true;
  if (!Handle()) return false;
  PhysicalPixelsScope physical;
  if (!FreezeScreen(screen_, origin_)) {
    LogDiagnostic(L"screen capture", L"the screen could not be read");
    return false;
  }
  showing_ = true;
  anchorSet_ = keyboardDrag_ = bandShown_ = ending_ = false;
  SetWindowTextW(Handle(), settings_.Title.c_str());
  // Placed exactly over the virtual screen, so client points equal picture points; the
  // invalidation and UpdateWindow paint the picture before Show returns.
  SetWindowPos(Handle(), HWND_TOPMOST, origin_.x, origin_.y, screen_.Width(), screen_.Height(),
               SWP_SHOWWINDOW | SWP_NOCOPYBITS);
  InvalidateRect(Handle(), nullptr, FALSE);
  SetForegroundWindow(Handle());
  SetFocus(Handle());
  UpdateWindow(Handle());
  return true;
}

void TFrmCatch::Cancel() {
  // Finish sets ending_ before OnRegion runs, so a Cancel from Esc or WM_CLOSE during the host's
  // callback does nothing.
  if (!showing_ || ending_) return;
  ending_ = true;
  bandShown_ = false;
  End();
}

void TFrmCatch::End() {
  if (GetCapture() == Handle()) ReleaseCapture();
  ShowWindow(Handle(), SW_HIDE);
  // Every flag is cleared before OnEnd, so the host may Show again from inside it.
  showing_ = ending_ = anchorSet_ = keyboardDrag_ = bandShown_ = false;
  // The host's window comes back whatever happened before.
  if (!settings_.OnEnd) return;
  try {
    settings_.OnEnd();
  } catch (...) {
    LogCaughtException(L"screen capture: ending");
  }
}

CapturePoint TFrmCatch::CursorPoint() const {
  POINT pt{};
  GetCursorPos(&pt);
  // With origin (-1920, 0), a cursor at (-1900, 50) gives picture point (20, 50).
  return {pt.x - origin_.x, pt.y - origin_.y};
}

void TFrmCatch::StartRectangle(CapturePoint at) {
  WipeRectangle();
  anchor_ = pointer_ = at;
  anchorSet_ = true;
}

void TFrmCatch::MoveRectangle(CapturePoint to) {
  // The old outline and then the new one are invalidated, so the old band is erased; on the first
  // move only the new one is, as the band was hidden.
  InvalidateBand();
  pointer_ = to;
  bandShown_ = true;
  InvalidateBand();
}

void TFrmCatch::WipeRectangle() {
  InvalidateBand();
  bandShown_ = false;
}

void TFrmCatch::InvalidateBand() {
  if (!bandShown_) return;
  const PixelRect r = BandOutline(anchor_, pointer_);
  RECT area{r.left, r.top, r.right, r.bottom};
  InvalidateRect(Handle(), &area, FALSE);
}

void TFrmCatch::Finish(CapturePoint at) {
  if (!showing_ || ending_) return;
  ending_ = true;
  keyboardDrag_ = false;
  // The clean picture first: the region is cut from it, never from the screen.
  WipeRectangle();
  // Repaints now, so the window shows no band while OnRegion runs.
  UpdateWindow(Handle());
  // The release point, not pointer_, closes the region, so a release without any move still
  // counts.
  const Bitmap32 region = CutRegion(screen_.Pixels(), RegionBetween(anchor_, at));
  if (settings_.OnRegion) {
    try {
      settings_.OnRegion(region, Handle());
    } catch (...) {
      LogCaughtException(L"screen capture: delivering the region");
    }
  }
  End();
}

void TFrmCatch::Paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(Handle(), &ps);
  if (!dc) return;
  const RECT r = ps.rcPaint;
  const int width = r.right - r.left, height = r.bottom - r.top;
  TCanvas32 part;
  if (bandShown_ && width > 0 && height > 0 && part.SetSize(width, height)) {
    // A copy of the frozen picture with the band on it; the picture itself stays clean.
    part.Pixels().CopyFrom(screen_.Pixels(), {r.left, r.top, r.right, r.bottom}, 0, 0);
    // The offset maps picture to part: with a dirty rectangle at (100, 40), picture pixel (100,
    // 40) lands on part pixel (0, 0).
    DrawRubberBand(part.Pixels(), {r.left, r.top}, anchor_, pointer_, settings_.Mask);
    part.CopyTo(dc, r.left, r.top);
  } else if (screen_.Dc()) {
    BitBlt(dc, r.left, r.top, width, height, screen_.Dc(), r.left, r.top, SRCCOPY);
  }
  EndPaint(Handle(), &ps);
}

void TFrmCatch::KeyDown(WPARAM key) {
  switch (key) {
    case VK_ESCAPE:
      Cancel();
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (!keyboardDrag_) {
        StartRectangle(CursorPoint());
        keyboardDrag_ = true;
      } else {
        Finish(CursorPoint());
      }
      return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const int step = GetKeyState(VK_SHIFT) < 0 ? 10 : 1;
      POINT pt{};
      GetCursorPos(&pt);
      pt.x += key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
      pt.y += key == VK_UP ? -step : key == VK_DOWN ? step : 0;
      // Kept on the picture: with origin x -1920 and width 3840, x stays within -1920 to 1919.
      pt.x = std::max<LONG>(origin_.x, std::min<LONG>(pt.x, origin_.x + screen_.Width() - 1));
      pt.y = std::max<LONG>(origin_.y, std::min<LONG>(pt.y, origin_.y + screen_.Height() - 1));
      SetCursorPos(pt.x, pt.y);
      if (keyboardDrag_) MoveRectangle({pt.x - origin_.x, pt.y - origin_.y});
      return;
    }
    default:
      return;
  }
}

LRESULT TFrmCatch::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Meaningful only for mouse messages; GET_X_LPARAM keeps negative coordinates signed.
  const CapturePoint pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_CROSS));
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press is a press like the first
      // A press takes over from a keyboard rectangle; capture keeps the release coming to this
      // window.
      keyboardDrag_ = false;
      StartRectangle(pt);
      SetCapture(Handle());
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
      // Any button but the right one sets the corner; only the left one draws.
      StartRectangle(pt);
      return 0;
    case WM_MOUSEMOVE:
      if (anchorSet_ && ((wParam & MK_LBUTTON) || keyboardDrag_)) MoveRectangle(pt);
      return 0;
    case WM_LBUTTONUP:
      // A keyboard rectangle ignores the left release and ends only by Enter, Space or a cancel.
      if (anchorSet_ && !keyboardDrag_) Finish(pt);
      if (GetCapture() == Handle()) ReleaseCapture();
      return 0;
    case WM_RBUTTONUP:
      if (settings_.RightButtonCancels) {
        Cancel();
      } else {
        WipeRectangle();
      }
      return 0;
    case WM_KEYDOWN:
      KeyDown(wParam);
      return 0;
    // Alt+F4 cancels and hides rather than destroying the window.
    case WM_CLOSE:
      Cancel();
      return 0;
    default:
      return Window::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace omk
