// The capture window on the real screen, driven by real input (SendInput):
// the screen shows a window whose every pixel's colour tells its position, so
// a delivered region shows exactly which screen pixels it holds. Both
// programs' settings; the same drag at 150 % runs in a process of its own
// started with that scaling.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/Form.h"
#include "controls/Picture.h"
#include "forum/CatchSettings.h"
#include "forum/UCatch.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "platform/win/Registry.h"

namespace omk {
namespace {

// The parent sets this variable to the path of a marker file just before it starts the child
// process and clears it right after. The child reads it to learn where to write the marker, and it
// fails at once without it.
constexpr wchar_t kDpiChildVariable[] = L"OMK_CAPTURE_AT_150";

// The colour of the pattern at a screen pixel: every pixel of a 4096 x 4096
// screen has its own.
uint32_t PatternAt(int x, int y) {
  // Red holds the low 8 bits of x and green the low 8 bits of y. Blue packs bits 8 to 11 of x into
  // its low nibble and bits 8 to 11 of y into its high nibble. For example, (300, 20) gives red
  // 44, green 20 and blue 1. Alpha is 255, so colours read back through GetPixel, rebuilt with
  // ArgbOf(255, …), compare equal.
  return ArgbOf(255, static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(y & 0xFF),
                static_cast<uint8_t>(((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4)));
}

// A window over the whole virtual screen painted with the pattern.
class PatternWindow {
 public:
  PatternWindow() {
    PhysicalPixelsScope aware;
    // The virtual screen's origin can be negative when a monitor lies left of or above the primary
    // one, so canvas pixel (x, y) is painted with the pattern of screen pixel (x_ + x, y_ + y).
    x_ = GetSystemMetrics(SM_XVIRTUALSCREEN);
    y_ = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    canvas_.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) canvas_.Pixels().SetPixel(x, y, PatternAt(x_ + x, y_ + y));
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OmkCapturePattern";
    // Every fixture builds a PatternWindow, so from the second one on this class already exists
    // and RegisterClassW returns 0. The result is ignored, and CreateWindowExW uses the class
    // already registered under this name.
    RegisterClassW(&wc);
    // WS_POPUP has no caption or border, so the client area is exactly the virtual-screen
    // rectangle and client (0, 0) is screen (x_, y_).
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"pattern", WS_POPUP, x_, y_, w, h, nullptr, nullptr,
                            wc.hInstance, nullptr);
    // The static procedure finds the object through GWLP_USERDATA. Messages handled before this
    // line see a null pointer, so they fall through to DefWindowProcW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    ProcessMessages();
  }
  ~PatternWindow() { DestroyWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_PAINT && self) {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      // The whole canvas is copied to the client origin whatever the update rectangle is, so any
      // repainted part shows the pattern.
      self->canvas_.CopyTo(dc, 0, 0);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Returning nonzero reports the background as erased, so nothing is drawn over the pattern
    // before WM_PAINT copies it.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  TCanvas32 canvas_;
  HWND hwnd_ = nullptr;
  int x_ = 0, y_ = 0;
};

// Checks done before each pump, then pumps messages and sleeps 2 ms. It returns false once the
// deadline (3000 ms by default) passes. On success it pumps once more, so the messages caused by
// the last change are handled before the caller looks.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ProcessMessages();
  return true;
}

// Only button flags are sent, with no coordinates, so the press or release happens wherever
// MovePointer last put the pointer.
void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

// The key typed, with Shift held when shifted (in one input, so that nothing
// comes between).
void Tap(WORD key, bool shifted = false) {
  // For a shifted key the order is Shift down, key down, key up, Shift up. Tap(VK_RIGHT, true)
  // therefore sends four events.
  std::vector<INPUT> keys;
  auto add = [&keys](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(input);
  };
  if (shifted) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shifted) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  // Lets the foreground capture window handle the keys before the next Tap or check.
  ProcessMessages();
}

// The screen pixel the pointer is on (physical).
POINT PointerNow() {
  // Inside the scope the position is in physical pixels even in the child process running at 150
  // %.
  PhysicalPixelsScope aware;
  POINT pt{};
  GetCursorPos(&pt);
  return pt;
}

class CaptureWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(IsWindowVisible(pattern_.Handle()));
    PatternBackOnScreen();
  }
  // A capture window just hidden leaves the pattern to be painted again: the
  // next capture must not freeze the screen before it is.
  void PatternBackOnScreen() {
    // RDW_UPDATENOW paints the invalidated pattern window before RedrawWindow returns.
    RedrawWindow(pattern_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const bool back = PumpUntil([] {
      PhysicalPixelsScope aware;
      HDC screen = GetDC(nullptr);
      bool same = true;
      // The three sampled pixels are the drag corners used by most tests and the centre between
      // them. GetPixel returns a COLORREF without alpha, so each colour is rebuilt with alpha 255
      // before it is compared.
      for (POINT pt : {POINT{10, 20}, POINT{60, 45}, POINT{110, 70}}) {
        const COLORREF c = GetPixel(screen, pt.x, pt.y);
        same = same && ArgbOf(255, GetRValue(c), GetGValue(c), GetBValue(c)) == PatternAt(pt.x, pt.y);
      }
      ReleaseDC(nullptr, screen);
      return same;
    });
    // A fatal failure returns only from this helper. In SetUp, gtest then skips the test body.
    ASSERT_TRUE(back) << "the pattern is not on the screen";
  }
  void TearDown() override {
    // No button stays down for the next test.
    if (GetAsyncKeyState(VK_LBUTTON) < 0) SendMouse(MOUSEEVENTF_LEFTUP);
    // Destroying the capture window before pumping lets its destruction messages be handled within
    // this test.
    capture_.reset();
    ProcessMessages();
  }

  // The capture window with settings whose region and end are recorded.
  void Make(TCatchSettings settings) {
    auto onRegion = settings.OnRegion;
    // The caller's callbacks are copied into the wrappers and still run after each result is
    // recorded.
    settings.OnRegion = [this, onRegion](const Bitmap32& region, HWND window) {
      regions_.push_back(region);
      // The window still shows the clean frozen picture while the host gets the region.
      shownAtDelivery_ = IsWindowVisible(window) && !capture_->BandShown();
      if (onRegion) onRegion(region, window);
    };
    auto onEnd = settings.OnEnd;
    settings.OnEnd = [this, onEnd] {
      ++ends_;
      if (onEnd) onEnd();
    };
    // The new window is built before the assignment destroys any earlier one, and the wrappers
    // read capture_, so they see the window that is current at that moment.
    capture_ = std::make_unique<TFrmCatch>(std::move(settings));
    ASSERT_TRUE(capture_->Handle());
  }
  void ShowCapture() {
    ASSERT_TRUE(capture_->Show());
    // SendInput keyboard events go to the foreground window, so the keyboard tests need the
    // capture window there first.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == capture_->Handle(); }));
  }
  // Puts the pointer on a screen pixel; the window hears of it as a move.
  void MovePointer(int x, int y) {
    {
      PhysicalPixelsScope aware;
      SetCursorPos(x, y);
    }
    // Waits until the pointer reports the target pixel. The result is not checked; after 3 s the
    // caller goes on.
    PumpUntil([&] {
      POINT pt = PointerNow();
      return pt.x == x && pt.y == y;
    });
    ProcessMessages();
  }
  void Drag(POINT from, POINT to) {
    MovePointer(from.x, from.y);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ProcessMessages();
    // An intermediate move at the midpoint, with integer halves: (10, 20) to (110, 70) passes (60,
    // 45), the pixel later checked inside the band.
    MovePointer((from.x + to.x) / 2, (from.y + to.y) / 2);
    MovePointer(to.x, to.y);
  }
  // What the capture window shows at a client pixel now.
  uint32_t Shown(int x, int y) {
    // Paints anything pending first, so GetPixel on the window's client DC reads what is shown
    // now.
    UpdateWindow(capture_->Handle());
    HDC dc = GetDC(capture_->Handle());
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(capture_->Handle(), dc);
    return ArgbOf(255, GetRValue(c), GetGValue(c), GetBValue(c));
  }
  // The number of the region's pixels that are not the screen's pixels at
  // (left, top) and on.
  static int WrongPixels(const Bitmap32& region, int left, int top) {
    int wrong = 0;
    for (int y = 0; y < region.Height(); ++y)
      for (int x = 0; x < region.Width(); ++x) wrong += region.Pixel(x, y) != PatternAt(left + x, top + y) ? 1 : 0;
    return wrong;
  }
  void ExpectExactRegion(int left, int top, int width, int height) {
    // Exactly one region must have been delivered by this capture.
    ASSERT_EQ(regions_.size(), 1u);
    const Bitmap32& region = regions_[0];
    EXPECT_EQ(region.Width(), width);
    EXPECT_EQ(region.Height(), height);
    EXPECT_EQ(region.Pixel(0, 0), PatternAt(left, top)) << "the top-left pixel is the screen's at the corner";
    EXPECT_EQ(WrongPixels(region, left, top), 0) << "neither the outline nor the mask reach the region";
  }

  // Declared before capture_, so the pattern is built first and, with members destroyed in reverse
  // order, is destroyed after the capture window.
  PatternWindow pattern_;
  std::unique_ptr<TFrmCatch> capture_;
  std::vector<Bitmap32> regions_;
  bool shownAtDelivery_ = false;
  int ends_ = 0;
};

// The assistance client's settings with a save dialog that answers name.
struct SaveDialog {
  std::wstring answer;  // empty: cancelled
  int shown = 0;
  bool overCapture = false;  // owned by the visible capture window
  ChooseSaveFile Choose() {
    // The returned function refers to this SaveDialog, so every call records into it and answers
    // with its current answer.
    return [this](HWND owner) {
      ++shown;
      // A visible owner means the capture window was still on screen when the dialog was asked for
      // a name.
      overCapture = owner && IsWindowVisible(owner);
      return answer;
    };
  }
};

TEST_F(CaptureWindow, FreezesTheWholeVirtualScreenAboveEverything) {
  TCatchSettings settings;
  settings.Title = L"Screen capture: drag over a region";
  Make(std::move(settings));
  EXPECT_FALSE(IsWindowVisible(capture_->Handle())) << "made hidden";
  ShowCapture();
  PhysicalPixelsScope aware;
  RECT r{};
  GetWindowRect(capture_->Handle(), &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(r.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_TRUE(GetWindowLongPtrW(capture_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  const Bitmap32& frozen = capture_->ScreenPicture();
  ASSERT_EQ(frozen.Width(), r.right - r.left);
  ASSERT_EQ(frozen.Height(), r.bottom - r.top);
  // Frozen pixel (0, 0) must be screen pixel (r.left, r.top).
  EXPECT_EQ(WrongPixels(frozen, r.left, r.top), 0) << "the frozen picture is the screen";
  // These are the client corners and an interior pixel. Shown takes client coordinates, and the
  // pattern is keyed by the screen coordinates they stand for.
  for (POINT pt : {POINT{0, 0}, POINT{640, 512}, POINT{r.right - r.left - 1, r.bottom - r.top - 1}})
    EXPECT_EQ(Shown(pt.x, pt.y), PatternAt(r.left + pt.x, r.top + pt.y)) << "the window shows it";
  // Screen readers announce the window by its title.
  wchar_t title[128] = {};
  GetWindowTextW(capture_->Handle(), title, 128);
  EXPECT_STREQ(title, L"Screen capture: drag over a region");
}

TEST_F(CaptureWindow, ADragDeliversExactlyThatRegionInEveryDirection) {
  struct Case {
    POINT from, to;
  } cases[] = {{{10, 20}, {110, 70}}, {{110, 70}, {10, 20}}, {{110, 20}, {10, 70}}, {{10, 70}, {110, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
    regions_.clear();
    ends_ = 0;
    PatternBackOnScreen();
    Make(TCatchSettings{});
    ShowCapture();
    Drag(c.from, c.to);
    // While dragging: the outline through both corners, the interior
    // darkened by the mask, the frozen picture itself untouched.
    ASSERT_TRUE(capture_->BandShown());
    EXPECT_EQ(Shown(c.from.x, c.from.y), kBandColor);
    EXPECT_EQ(Shown(c.to.x, c.to.y), kBandColor);
    // Mid-height points of the right and left edges, which lie on the outline whatever the drag
    // direction.
    EXPECT_EQ(Shown(110, 45), kBandColor);
    EXPECT_EQ(Shown(10, 45), kBandColor);
    const uint32_t inside = Shown(60, 45);
    EXPECT_NE(inside, PatternAt(60, 45));
    // The single mask pixel blended over the pattern gives the expected interior colour.
    EXPECT_EQ(inside, BlendPixel(CaptureMask().Pixel(0, 0), PatternAt(60, 45)));
    // x = 111 is one past the outline's right edge.
    EXPECT_EQ(Shown(111, 45), PatternAt(111, 45)) << "nothing beyond the outline";
    // The band is drawn only on the display; the frozen picture keeps the screen's pixels.
    EXPECT_EQ(capture_->ScreenPicture().Pixel(10, 20), PatternAt(10, 20));
    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
    EXPECT_FALSE(IsWindowVisible(capture_->Handle()));
    // The outline reaches (110, 70), yet the region is 110 − 10 = 100 wide and 70 − 20 = 50 high,
    // without the far edge.
    ExpectExactRegion(10, 20, 100, 50);
    EXPECT_TRUE(shownAtDelivery_);
    EXPECT_EQ(ends_, 1);
  }
}

TEST_F(CaptureWindow, TheKeyboardDrawsTheSameRegion) {
  Make(TCatchSettings{});
  ShowCapture();
  MovePointer(10, 20);
  Tap(VK_RETURN);
  // For the pointer to reach (110, 70), each shifted arrow moves 10 pixels and each plain one 1: 9
  // × 10 + 10 = 100 across and 5 × 10 = 50 down.
  for (int i = 0; i < 9; ++i) Tap(VK_RIGHT, true);
  for (int i = 0; i < 10; ++i) Tap(VK_RIGHT);
  for (int i = 0; i < 5; ++i) Tap(VK_DOWN, true);
  ASSERT_TRUE(PumpUntil([] { return PointerNow().x == 110 && PointerNow().y == 70; }))
      << "the pointer is at " << PointerNow().x << "," << PointerNow().y;
  EXPECT_TRUE(capture_->BandShown());
  EXPECT_EQ(Shown(110, 70), kBandColor);
  // Left then right leaves the pointer where it was, so Return ends at (110, 70).
  Tap(VK_LEFT);
  Tap(VK_RIGHT);
  Tap(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
  ExpectExactRegion(10, 20, 100, 50);
}

TEST_F(CaptureWindow, TheMainProgramsRightButtonWipesTheRectangleAndGoesOn) {
  Make(TCatchSettings{});
  ShowCapture();
  // Drags well past the region expected at the end, so the result proves the rectangle was redrawn
  // from (10, 20) rather than kept.
  Drag({10, 20}, {200, 150});
  ASSERT_TRUE(capture_->BandShown());
  SendMouse(MOUSEEVENTF_RIGHTDOWN);
  SendMouse(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->BandShown(); }));
  EXPECT_TRUE(capture_->Showing());
  EXPECT_EQ(Shown(10, 20), PatternAt(10, 20)) << "the frozen picture painted again";
  EXPECT_EQ(Shown(100, 80), PatternAt(100, 80));
  // Moving on with the left button still held draws again from the same corner.
  MovePointer(110, 70);
  EXPECT_TRUE(capture_->BandShown());
  EXPECT_EQ(Shown(10, 20), kBandColor);
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
  ExpectExactRegion(10, 20, 100, 50);
  EXPECT_EQ(ends_, 1);
}

TEST_F(CaptureWindow, TheAssistantsRightButtonCancelsWithoutADialog) {
  SaveDialog dialog;
  bool hostBack = false;
  Make(SavePictureCatch([&] { hostBack = true; }, dialog.Choose()));
  ShowCapture();
  Drag({10, 20}, {110, 70});
  SendMouse(MOUSEEVENTF_RIGHTDOWN);
  SendMouse(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
  // The left button is released only after the capture has ended, so the late release must not
  // deliver a region.
  SendMouse(MOUSEEVENTF_LEFTUP);
  ProcessMessages();
  EXPECT_TRUE(regions_.empty());
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_EQ(ends_, 1);
  EXPECT_TRUE(hostBack);
}

TEST_F(CaptureWindow, EscapeEndsWithoutARegionInBothPrograms) {
  for (bool assistant : {false, true}) {
    SCOPED_TRACE(assistant ? "assistant" : "main program");
    regions_.clear();
    ends_ = 0;
    SaveDialog dialog;
    // Default settings stand for the main program, and SavePictureCatch for the assistant.
    Make(assistant ? SavePictureCatch({}, dialog.Choose()) : TCatchSettings{});
    ShowCapture();
    Drag({10, 20}, {110, 70});
    Tap(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
    SendMouse(MOUSEEVENTF_LEFTUP);
    ProcessMessages();
    EXPECT_TRUE(regions_.empty());
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(ends_, 1);
    // Shown again, it freezes the screen anew and captures as before.
    ShowCapture();
    Drag({10, 20}, {110, 70});
    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
    EXPECT_EQ(regions_.size(), 1u);
    EXPECT_EQ(ends_, 2);
  }
}

TEST_F(CaptureWindow, TheAssistantSavesTheRegionAsPngUnderTheChosenName) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The folder name has a space and a dot, so the saved path must keep both.
  const std::wstring folder = std::wstring(temp) + L"omk capture.test\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  struct Case {
    const wchar_t* chosen;  // empty: the dialog is cancelled
    const wchar_t* saved;
  } cases[] = {{L"shot.png", L"shot.png"},
               {L"Shot.PNG", L"Shot.PNG"},
               {L"shot.jpg", L"shot.png"},
               {L"shot", L"shot.png"},
               {L"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chosen \"" << std::string(c.chosen, c.chosen + wcslen(c.chosen)) << "\"");
    // Files left from earlier cases or runs are removed, so the file checks below reflect this
    // case only.
    for (const wchar_t* name : {L"shot.png", L"Shot.PNG", L"shot.jpg", L"shot"}) DeleteFileW((folder + name).c_str());
    SaveDialog dialog;
    dialog.answer = *c.chosen ? folder + c.chosen : L"";
    Make(SavePictureCatch({}, dialog.Choose()));
    ShowCapture();
    Drag({10, 20}, {110, 70});
    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.overCapture) << "the dialog opens over the frozen screen";
    EXPECT_EQ(ends_, 1);
    ends_ = 0;
    regions_.clear();
    if (!c.saved) {
      // A cancelled dialog writes neither file.
      for (const wchar_t* name : {L"shot.png", L"shot"}) EXPECT_FALSE(IsRegularFile(folder + name));
      continue;
    }
    const Bitmap32 saved = LoadPicture(folder + c.saved);
    ASSERT_EQ(saved.Width(), 100);
    ASSERT_EQ(saved.Height(), 50);
    EXPECT_EQ(WrongPixels(saved, 10, 20), 0);
    // When the name was changed, nothing may be written under the name as chosen.
    if (std::wstring(c.chosen) != c.saved) {
      EXPECT_FALSE(IsRegularFile(folder + c.chosen));
    }
  }
  // A click without a drag has nothing to save: no dialog.
  SaveDialog dialog;
  dialog.answer = folder + L"shot.png";
  Make(SavePictureCatch({}, dialog.Choose()));
  ShowCapture();
  MovePointer(10, 20);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  // Press and release land on the same pixel, so RegionBetween gives an empty region.
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
  EXPECT_EQ(dialog.shown, 0);
  EXPECT_EQ(ends_, 1);
}

TEST(CaptureSaveName, TheExtensionBecomesPng) {
  // Only the last extension after the last backslash is replaced: "shot.tar.gz" becomes
  // "shot.tar.png", while the dot in "my.pics" is left alone.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\a\\shot.png", L"C:\\a\\shot.png"},   {L"C:\\a\\shot.PnG", L"C:\\a\\shot.PnG"},
      {L"C:\\a\\shot.bmp", L"C:\\a\\shot.png"},   {L"C:\\a\\shot.tar.gz", L"C:\\a\\shot.tar.png"},
      {L"C:\\a\\shot", L"C:\\a\\shot.png"},       {L"C:\\my.pics\\shot", L"C:\\my.pics\\shot.png"},
      {L"C:\\a\\shot.png.jpg", L"C:\\a\\shot.png.png"}};
  for (const auto& [chosen, saved] : cases) EXPECT_EQ(WithPngExtension(chosen), saved);
}

// The same drag at 150 %: in a process of its own, since the scaling is read
// when a process starts. The capture window works in physical pixels: nothing
// of it is scaled as the windows' 96-DPI units are.
TEST(CaptureAtScale, ExactAt150Percent) {
  const std::wstring desktop = L"Control Panel\\Desktop";
  // Whether the value existed and its old value are saved first, so it can be restored exactly or
  // deleted again.
  const bool had = RegValueExists(HKEY_CURRENT_USER, desktop, L"LogPixels");
  const int before = RegReadInteger(HKEY_CURRENT_USER, desktop, L"LogPixels", 96);
  // 144 is 96 × 1.5, that is 150 %.
  ASSERT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, desktop, L"LogPixels", 144));
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring marker = std::wstring(temp) + L"omk-capture-150.done";
  DeleteFileW(marker.c_str());
  // Runs this same executable with a filter that selects only the disabled child test.
  std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=CaptureAtScaleChild.DISABLED_Child --gtest_also_run_disabled_tests";
  // The child inherits this process's environment because CreateProcessW gets a null environment.
  // The variable is cleared right after the launch.
  SetEnvironmentVariableW(kDpiChildVariable, marker.c_str());
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  const bool started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
  SetEnvironmentVariableW(kDpiChildVariable, nullptr);
  // Stays 1 when the process did not start. After a timeout, GetExitCodeProcess reports
  // STILL_ACTIVE, which is also nonzero.
  DWORD code = 1;
  if (started) {
    WaitForSingleObject(pi.hProcess, 60000);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  // The registry is restored before any assertion, so a failing ASSERT cannot leave the display
  // setting at 150 %.
  if (had) {
    RegWriteInteger(HKEY_CURRENT_USER, desktop, L"LogPixels", static_cast<DWORD>(before));
  } else {
    RegDeleteValueIn(HKEY_CURRENT_USER, desktop, L"LogPixels");
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(code, 0u) << "the capture at 150 % failed (its output is above)";
  // The child writes the marker only when it finished without a failure.
  EXPECT_TRUE(IsRegularFile(marker)) << "the capture at 150 % did not run to its end";
  DeleteFileW(marker.c_str());
}

// The same fixture under a name of its own, so the command-line filter can select the child test.
class CaptureAtScaleChild : public CaptureWindow {};

TEST_F(CaptureAtScaleChild, DISABLED_Child) {
  // Per-monitor aware, as the programs' manifest makes them.
  EnablePerMonitorDpiAwareness();
  wchar_t marker[MAX_PATH] = {};
  // Without the variable, the test fails at once and captures nothing.
  ASSERT_GT(GetEnvironmentVariableW(kDpiChildVariable, marker, MAX_PATH), 0u) << "run by ExactAt150Percent only";
  int physicalWidth = 0;
  {
    PhysicalPixelsScope aware;
    physicalWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 144) << "the display is at 150 %";
    ReleaseDC(nullptr, screen);
  }
  Make(TCatchSettings{});
  ShowCapture();
  {
    PhysicalPixelsScope aware;
    RECT r{};
    GetWindowRect(capture_->Handle(), &r);
    // In physical pixels the window spans the unscaled virtual-screen width.
    EXPECT_EQ(r.right - r.left, physicalWidth);
  }
  EXPECT_EQ(capture_->ScreenPicture().Width(), physicalWidth);
  // Dragging from bottom-right to top-left also exercises the reversed direction at this scale.
  Drag({110, 70}, {10, 20});
  EXPECT_EQ(Shown(10, 20), kBandColor);
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !capture_->Showing(); }));
  ExpectExactRegion(10, 20, 100, 50);
  // CREATE_ALWAYS creates the marker as an empty file, and its handle is closed at once.
  if (!HasFailure()) CloseHandle(CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

}  // namespace
}  // namespace omk
