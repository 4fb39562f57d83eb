// The question form's screen capture in the real main window, driven by real
// input: its Screenshot button and the hot key Ctrl+Alt+A hide the window and
// show the capture window; the dragged region becomes the form's screenshot
// and the window comes back; the right button wipes the rectangle and the
// capture goes on; Esc ends it without a region. A picture of the capture
// window over a real window is saved for review.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/tests/TestForm.h"
#include "forum/CaptureRegion.h"
#include "forum/UCatch.h"
#include "forum/uSubmit.h"
#include "forum/uTips.h"
#include "platform/win/FileSystem.h"
#include "shell/main/tests/ShownMainWindow.h"
#include "shell/main/tests/WindowPicture.h"
#include "shell/win/UChooseLang.h"

namespace omk {
namespace {

using namespace omk::test;

void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void PointerTo(int x, int y) {
  SetCursorPos(x, y);
  PumpUntil([&] {
    POINT pt{};
    GetCursorPos(&pt);
    return pt.x == x && pt.y == y;
  });
}

// Ctrl+Alt+A through the system's input.
void PressHotKey() {
  INPUT keys[6]{};
  const WORD order[] = {VK_CONTROL, VK_MENU, 'A'};
  for (int i = 0; i < 3; ++i) {
    keys[i].type = keys[5 - i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = keys[5 - i].ki.wVk = order[i];
    keys[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(6, keys, sizeof(INPUT));
}

class CaptureFromForm : public ShownMainWindow {
 protected:
  void SetUp() override {
    ShownMainWindow::SetUp();
    main_->SwitchPage(pgSubmitNo);
    ProcessMessages();
  }
  void TearDown() override {
    if (GetAsyncKeyState(VK_LBUTTON) < 0) SendMouse(MOUSEEVENTF_LEFTUP);
    ShownMainWindow::TearDown();
  }
  TFrmSubmit& Form() { return *static_cast<TFrmSubmit*>(main_->Page(pgSubmitNo)); }
  TFrmCatch* Capture() { return main_->CaptureWindow(); }
  bool Capturing() { return Capture() && Capture()->Showing(); }
  void PressScreenshotButton() {
    ClickAt(Form().Handle(), CentreOf(Form().btncatch));
    ASSERT_TRUE(PumpUntil([&] { return Capturing() && GetForegroundWindow() == Capture()->Handle(); }));
  }
  void Drag(POINT from, POINT to) {
    PointerTo(from.x, from.y);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ProcessMessages();
    PointerTo((from.x + to.x) / 2, (from.y + to.y) / 2);
    PointerTo(to.x, to.y);
    ProcessMessages();
  }
};

TEST_F(CaptureFromForm, TheScreenshotButtonCapturesARegionThatBecomesTheFormsScreenshot) {
  ASSERT_TRUE(Form().btncatch.Visible()) << "the program has the capture";
  PressScreenshotButton();
  EXPECT_FALSE(IsWindowVisible(main_->Handle())) << "the main window steps aside";
  Drag({110, 70}, {10, 20});
  EXPECT_TRUE(Capture()->BandShown());
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !Capturing() && IsWindowVisible(main_->Handle()); }));
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);
  const Bitmap32& shot = Form().Screenshot;
  ASSERT_EQ(shot.Width(), 100);
  ASSERT_EQ(shot.Height(), 50);
  EXPECT_EQ(shot, CutRegion(Capture()->ScreenPicture(), {10, 20, 110, 70})) << "the frozen screen's region";
  EXPECT_TRUE(IsRegularFile(Form().ImagePath)) << "kept as the form keeps a screenshot";
  EXPECT_TRUE(Form().lbldelete.Visible());

  // Again: the right button wipes the rectangle and the capture goes on;
  // Esc ends it and the screenshot stays as it was.
  PressScreenshotButton();
  Drag({10, 20}, {300, 200});
  SendMouse(MOUSEEVENTF_RIGHTDOWN);
  SendMouse(MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(PumpUntil([&] { return !Capture()->BandShown(); }));
  EXPECT_TRUE(Capturing());
  TapKey(VK_ESCAPE);
  SendMouse(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !Capturing() && IsWindowVisible(main_->Handle()); }));
  EXPECT_EQ(Form().Screenshot.Width(), 100);
  EXPECT_EQ(GetForegroundWindow(), main_->Handle());
}

TEST_F(CaptureFromForm, TheHotKeyCapturesFromEveryPageButTheRepairAndNotOverAWindow) {
  main_->SwitchPage(pgHomeNo);
  PressHotKey();
  ASSERT_TRUE(PumpUntil([&] { return Capturing(); })) << "Ctrl+Alt+A started no capture";
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo) << "the form the region goes to is shown";
  TapKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !Capturing() && IsWindowVisible(main_->Handle()); }));
  EXPECT_EQ(main_->VisiblePage(), pgSubmitNo);

  // Never in the middle of a repair.
  main_->SwitchPage(pgFixNo);
  PressHotKey();
  for (int i = 0; i < 20; ++i) {
    ProcessMessages();
    Sleep(5);
  }
  EXPECT_FALSE(Capturing());
  EXPECT_EQ(main_->VisiblePage(), pgFixNo);

  // Nor while the My questions window is open over the main window.
  main_->SwitchPage(pgSubmitNo);
  bool shown = false;
  main_->OnQuestionListShown = [&](TFrmTip& window) {
    shown = true;
    PressHotKey();
    for (int i = 0; i < 20; ++i) {
      ProcessMessages();
      Sleep(5);
    }
    EXPECT_FALSE(Capturing());
    window.Close();
  };
  ClickAt(main_->btntip.Parent()->Handle(), CentreOf(main_->btntip));
  EXPECT_TRUE(shown);
}

// The capture window during a drag over a real window: the frozen screen,
// the outline and the darkened interior (build/screenshots/en/capture.png).
TEST_F(CaptureFromForm, Screenshot) {
  TFrmLang window(WinePath(OMK_STAGE_DIR_LINUX) + L"\\");
  window.Show();
  SetWindowPos(window.Handle(), nullptr, 160, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ProcessMessages();
  RECT r{};
  GetWindowRect(window.Handle(), &r);
  PressScreenshotButton();
  Drag({r.left + 30, r.top + 20}, {r.right - 60, r.bottom - 40});
  const Bitmap32 picture = WindowPixels(Capture()->Handle());
  EXPECT_GT(ColourCount(picture), 64u);
  EXPECT_EQ(picture.Pixel(r.left + 30, r.top + 20), kBandColor);
  EXPECT_TRUE(SaveScreenshot(picture, L"en", L"capture"));
  TapKey(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return !Capturing(); }));
  window.Hide();
}

}  // namespace
}  // namespace omk
