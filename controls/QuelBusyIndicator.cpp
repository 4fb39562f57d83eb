/*
 * Shows a borderless layered window with a twelve-dot spinner and a line of text. It waits either
 * modally, in its own message loop, or floating beside other work. Prepare creates or reuses the
 * hidden inner Window, resets its close state and renders it once; Show and ShowModal place and
 * show it and start a timer. Each WM_TIMER calls Tick, which advances the frame and renders again.
 * ShowModal returns only when WM_CLOSE arrives carrying kCloseCode, and it answers that message's
 * wParam.
 */
#include "controls/QuelBusyIndicator.h"

#include <cmath>

#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/Form.h"
#include "controls/Timer.h"

namespace omk {

namespace {
constexpr int kWidth = 320, kHeight = 72, kFrames = 12;
constexpr UINT_PTR kTimerId = 1;
}  // namespace

class TQuelBusyIndicator::Window : public omk::Window {
 public:
  explicit Window(TQuelBusyIndicator& owner) : owner_(owner) {}
  bool Create() {
    return CreateHandle(WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, L"", 0, 0, kWidth, kHeight, nullptr);
  }
  int frame = 0;
  bool closed = false;
  int result = -1;

  void Render() {
    if (!Handle()) return;
    int dpi = DpiOfWindow(Handle());
    int w = ScaleToDpi(kWidth, dpi), h = ScaleToDpi(kHeight, dpi);
    TCanvas32 canvas;
    if (!canvas.SetSize(w, h)) return;
    Bitmap32& px = canvas.Pixels();
    px.Clear(0);
    // A soft edge, then the white body with a thin border.
    int r = ScaleToDpi(8, dpi);
    // Rounded corners: dx and dy measure how far a pixel lies outside the rectangle inset by r. A
    // distance up to r-1 is body, up to r is border, and anything beyond keeps the cleared
    // transparent value.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int dx = std::max({r - x, x - (w - 1 - r), 0}), dy = std::max({r - y, y - (h - 1 - r), 0});
        double d = std::sqrt(double(dx * dx + dy * dy));
        if (d <= r - 1) px.Row(y)[x] = ArgbOf(255, 255, 255, 255);
        else if (d <= r) px.Row(y)[x] = ArgbOf(255, 150, 165, 185);
      }
    // The spinner: twelve dots, the current one darkest.
    int cx = ScaleToDpi(36, dpi), cy = h / 2, ring = ScaleToDpi(14, dpi), dot = std::max(2, ScaleToDpi(3, dpi));
    for (int i = 0; i < kFrames; ++i) {
      double a = i * 2 * 3.14159265358979 / kFrames;
      // age counts how many steps dot i trails the current frame. The current dot has age 0 and
      // alpha 255, the one just behind it 237, and the one just ahead age 11 and alpha 57. The
      // angle makes dot 0 sit at the top, with the dots running clockwise.
      int age = (frame - i + kFrames) % kFrames;
      uint8_t alpha = static_cast<uint8_t>(255 - age * 18);
      int x = cx + static_cast<int>(std::lround(ring * std::sin(a))), y = cy - static_cast<int>(std::lround(ring * std::cos(a)));
      Bitmap32 spot(dot * 2, dot * 2);
      for (int sy = 0; sy < dot * 2; ++sy)
        for (int sx = 0; sx < dot * 2; ++sx)
          if ((sx - dot + 0.5) * (sx - dot + 0.5) + (sy - dot + 0.5) * (sy - dot + 0.5) <= dot * dot)
            spot.SetPixel(sx, sy, ArgbOf(alpha, 0, 120, 212));
      px.Draw(spot, x - dot, y - dot);
    }
    RECT text{ScaleToDpi(64, dpi), 0, w - ScaleToDpi(12, dpi), h};
    canvas.DrawText(owner_.text_, text, owner_.Font.Handle(dpi), owner_.Font.Color,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Layered windows take premultiplied colour.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t p = px.Row(y)[x], a = AlphaOf(p);
        // Each colour channel is scaled by alpha: red 200 at alpha 128 becomes 200*128/255 = 100.
        px.Row(y)[x] = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
                       ((p & 0xFF) * a / 255);
      }
    POINT src{0, 0};
    SIZE size{w, h};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(Handle(), nullptr, nullptr, &size, canvas.Dc(), &src, 0, &blend, ULW_ALPHA);
  }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CLOSE:
        // Only the worker's message closes it: not Alt+F4, not the task list.
        if (lParam == kCloseCode) {
          closed = true;
          result = static_cast<int>(wParam);
        }
        // WM_CLOSE is answered here and never reaches the default handler, so the window survives
        // every close and can be reused by the next Prepare.
        return 0;
      case WM_TIMER:
        if (wParam == kTimerId) owner_.Tick();
        return 0;
      default:
        return omk::Window::HandleMessage(msg, wParam, lParam);
    }
  }

 private:
  TQuelBusyIndicator& owner_;
};

TQuelBusyIndicator::TQuelBusyIndicator(TComponent* owner, std::wstring name) : TComponent(owner, std::move(name)) {
  Font.Size = 9;
  Font.Color = RGB(51, 51, 51);
}

TQuelBusyIndicator::~TQuelBusyIndicator() = default;

HWND TQuelBusyIndicator::Handle() const { return window_ ? window_->Handle() : nullptr; }

HWND TQuelBusyIndicator::Prepare(const std::wstring& text) {
  text_ = text;
  // Reuses a live window, so the same handle stays the close target across calls.
  if (!window_ || !window_->Handle()) {
    window_ = std::make_unique<Window>(*this);
    if (!window_->Create()) {
      window_.reset();
      return nullptr;
    }
  }
  // Clearing these keeps an earlier close from ending the next ShowModal at once.
  window_->closed = false;
  window_->result = -1;
  window_->Render();
  return window_->Handle();
}

int TQuelBusyIndicator::Frame() const { return window_ ? window_->frame : 0; }

void TQuelBusyIndicator::Tick() {
  if (!window_) return;
  // Wraps after the twelfth frame: frame 11 goes to 0.
  window_->frame = (window_->frame + 1) % kFrames;
  window_->Render();
}

namespace {
// Owned by owner's top-level window and centred over it (or the work area).
void PlaceOver(HWND self, HWND owner) {
  // Makes owner the popup's owner window, then centres the popup without resizing or activating
  // it. For example, a 320-pixel window over a 1920-pixel area lands 800 pixels from the area's
  // left.
  SetWindowLongPtrW(self, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  RECT area{}, w{};
  if (!owner || !GetWindowRect(owner, &area)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(self, &w);
  SetWindowPos(self, HWND_TOP, area.left + (area.right - area.left - (w.right - w.left)) / 2,
               area.top + (area.bottom - area.top - (w.bottom - w.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}
}  // namespace

bool TQuelBusyIndicator::Show(HWND owner) {
  if (!window_ || !window_->Handle()) return false;
  HWND self = window_->Handle();
  PlaceOver(self, owner ? GetAncestor(owner, GA_ROOT) : nullptr);
  ShowWindow(self, SW_SHOWNA);
  SetTimer(self, kTimerId, 80, nullptr);
  return true;
}

void TQuelBusyIndicator::Hide() {
  if (!window_ || !window_->Handle()) return;
  KillTimer(window_->Handle(), kTimerId);
  ShowWindow(window_->Handle(), SW_HIDE);
}

bool TQuelBusyIndicator::Showing() const { return window_ && window_->Handle() && IsWindowVisible(window_->Handle()); }

int TQuelBusyIndicator::ShowModal(HWND owner) {
  if (!window_ || !window_->Handle()) return -1;
  HWND self = window_->Handle();
  if (owner) owner = GetAncestor(owner, GA_ROOT);
  PlaceOver(self, owner);
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(self, SW_SHOWNA);
  SetTimer(self, kTimerId, 80, nullptr);
  MSG msg;
  bool quit = false;
  // The loop also pumps messages for every other window of the thread. It ends on the close flag,
  // or when GetMessageW answers zero or less.
  while (!window_->closed) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  KillTimer(self, kTimerId);
  // The owner is enabled again before this window hides, and only if it was enabled before.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  ShowWindow(self, SW_HIDE);
  int result = window_->result;
  // The quit message was taken off the queue by this loop, so it is posted again for the outer
  // loop.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return result;
}

}  // namespace omk
