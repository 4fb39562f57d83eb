/*
 * Tests the form and lightweight-control layer by sending real window messages to forms and
 * reading back their state. The areas covered are hit testing and capture, hover, enabled and
 * visible state, z-order painting, tooltips, cursors, modal loops, timers, embedding, DPI changes,
 * and the message hook and key translator. Probe records each mouse notification it receives as a
 * string in events, so a test can compare the exact sequence. SampleForm places two overlapping
 * probes and a timer, then calls Loaded once the bounds are set.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <stdexcept>
#include <vector>

#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/Timer.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

// A plain lightweight control that records what reaches it.
class Probe : public TQuelUIGraphicControl {
 public:
  // The fill colour lets the painting test tell which control owns a pixel: a is red and b is
  // blue.
  Probe(TWinControl* parent, std::wstring name, COLORREF fill) : TQuelUIGraphicControl(parent, std::move(name)) {
    Color = fill;
  }
  // Holds one entry per notification, in arrival order. A press records control-relative
  // coordinates: the form point (70,35) on b, whose top-left is (60,30), is recorded as "down
  // 10,5".
  std::vector<std::string> events;
  // Counts PaintContent calls.
  int paints = 0;

 protected:
  void PaintContent(TCanvas32&) override { ++paints; }
  // Each override records the event first and then calls the base class, so the control keeps its
  // own handling. A test therefore sees both the record and the resulting state, such as Hovered,
  // Pressed or OnClick.
  void MouseEnter() override {
    events.push_back("enter");
    TQuelUIGraphicControl::MouseEnter();
  }
  void MouseLeave() override {
    events.push_back("leave");
    TQuelUIGraphicControl::MouseLeave();
  }
  void MouseDown(TMouseButton b, int x, int y) override {
    events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    TQuelUIGraphicControl::MouseDown(b, x, y);
  }
  void MouseUp(TMouseButton b, int x, int y) override {
    events.push_back("up");
    TQuelUIGraphicControl::MouseUp(b, x, y);
  }
  void Click() override {
    events.push_back("click");
    TQuelUIGraphicControl::Click();
  }
};

class SampleForm : public TForm {
 public:
  SampleForm() : TForm(L"FrmSample") {
    SetClientSize(300, 200);
    // Bounds are given in the form's client coordinates. a spans x 10 to 110 and y 10 to 50; b
    // spans x 60 to 160 and y 30 to 70. Their shared area is x 60 to 110, y 30 to 50.
    a.SetBounds(10, 10, 100, 40);
    b.SetBounds(60, 30, 100, 40);  // overlaps a, above it
    // Loaded runs after every member and its bounds exist, since members are built before the
    // constructor body.
    Loaded();
  }
  // Declaration order is creation order. The tests expect the same order in Components and in
  // stacking: a first, then b above it, then the timer.
  Probe a{this, L"lbla", RGB(255, 0, 0)};
  Probe b{this, L"btnb", RGB(0, 0, 255)};
  TTimer tmr1{this, L"tmr1", 10};
};

// Components lists every child in creation order. FindComponent ignores case, so "BTNB" finds
// btnb.
TEST(WindowLayer, ComponentsAreListedInCreationOrderWithNamesAndKinds) {
  SampleForm form;
  ASSERT_EQ(form.Components().size(), 3u);
  EXPECT_EQ(form.Components()[0]->Name(), L"lbla");
  EXPECT_EQ(form.Components()[1]->Name(), L"btnb");
  EXPECT_EQ(form.Components()[2]->Kind(), ComponentKind::Timer);
  EXPECT_EQ(form.FindComponent(L"BTNB"), &form.b);
  {
    // extra lives only inside this block. Its destruction must remove it from the list, or the
    // size check below would find a fourth entry.
    Probe extra(&form, L"lblextra", 0);
    EXPECT_EQ(form.Components().back(), &extra);
  }
  EXPECT_EQ(form.Components().size(), 3u);  // a destroyed control leaves the list
}

TEST(WindowLayer, MouseGoesToTheTopmostControlWithCaptureAndClick) {
  SampleForm form;
  form.Show();
  HWND h = form.Handle();
  int clicks = 0;
  form.b.OnClick = [&] { ++clicks; };
  // (70, 35) lies in both; b is above a.
  Press(h, At(70, 35));
  // The point (70,35) lies in both probes. Only b, the upper one, gets enter and down, and the
  // form window takes the mouse capture so that later moves and the release come back to it.
  EXPECT_EQ(form.b.events, (std::vector<std::string>{"enter", "down 10,5"}));
  EXPECT_TRUE(form.b.Pressed());
  EXPECT_EQ(GetCapture(), h);
  EXPECT_TRUE(form.a.events.empty());
  // Moving out while held keeps the capture; releasing outside is no click.
  MoveTo(h, At(250, 150));
  // Releasing away from the pressed control clears Pressed and gives up the capture, but it fires
  // no OnClick.
  Release(h, At(250, 150));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(form.b.Pressed());
  EXPECT_NE(GetCapture(), h);
  // A press and release inside is a click.
  ClickAt(h, At(70, 35));
  EXPECT_EQ(clicks, 1);
  // a gets the part of it that b does not cover.
  ClickAt(h, At(20, 20));
  EXPECT_EQ(form.a.events.back(), "click");
}

// Hover moves with WM_MOUSEMOVE: (20,20) lies only in a and (150,60) only in b. WM_MOUSELEAVE
// clears hover on whichever control holds it.
TEST(WindowLayer, HoverFollowsTheMouseAndLeavesWithIt) {
  SampleForm form;
  form.Show();
  HWND h = form.Handle();
  MoveTo(h, At(20, 20));
  EXPECT_TRUE(form.a.Hovered());
  MoveTo(h, At(150, 60));
  EXPECT_FALSE(form.a.Hovered());
  EXPECT_TRUE(form.b.Hovered());
  SendMessageW(h, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(form.b.Hovered());
  // a saw exactly one enter and one leave, and the leave came when the mouse crossed onto b.
  EXPECT_EQ(form.a.events, (std::vector<std::string>{"enter", "leave"}));
}

// Hit testing skips disabled and hidden controls. With b disabled, the press at (70,35) falls
// through to a below it. With a hidden, (20,20) reaches no probe.
TEST(WindowLayer, DisabledOrHiddenControlsGetNoPress) {
  SampleForm form;
  form.Show();
  HWND h = form.Handle();
  form.b.SetEnabled(false);
  ClickAt(h, At(70, 35));  // b is disabled: a, below it, gets the press
  EXPECT_EQ(form.a.events.back(), "click");
  form.a.SetVisible(false);
  form.a.events.clear();
  ClickAt(h, At(20, 20));
  EXPECT_TRUE(form.a.events.empty());
}

// ReleaseCapture makes the form lose the mouse. The form must then drop its pressed control, so
// the release that follows is not taken as a click.
TEST(WindowLayer, LosingTheCaptureReleasesThePress) {
  SampleForm form;
  form.Show();
  HWND h = form.Handle();
  Press(h, At(20, 20));
  ASSERT_TRUE(form.a.Pressed());
  ReleaseCapture();  // another window takes the mouse
  EXPECT_FALSE(form.a.Pressed());
  Release(h, At(20, 20));
  EXPECT_NE(form.a.events.back(), "click");
}

// PaintClient draws the form colour and then each control in stacking order into one canvas the
// size of the client area. The canvas keeps colours as 0xRRGGBB under the alpha byte, so
// RGB(255,0,0), whose COLORREF is 0x0000FF, reads back as 0xFF0000 once the alpha is masked off.
TEST(WindowLayer, PaintsControlsInZOrderFromOneBuffer) {
  SampleForm form;
  form.Color = RGB(0, 255, 0);
  TCanvas32 canvas;
  form.PaintClient(canvas);
  ASSERT_EQ(canvas.Width(), 300);
  EXPECT_EQ(canvas.Pixels().Pixel(5, 5) & 0xFFFFFF, 0x00FF00u);     // form
  EXPECT_EQ(canvas.Pixels().Pixel(20, 20) & 0xFFFFFF, 0xFF0000u);   // a
  EXPECT_EQ(canvas.Pixels().Pixel(70, 35) & 0xFFFFFF, 0x0000FFu);   // b over a
  // A transparent control shows what lies below it: the form and a.
  form.b.SetTransparent(true);
  form.PaintClient(canvas);
  EXPECT_EQ(canvas.Pixels().Pixel(70, 35) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(canvas.Pixels().Pixel(150, 60) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(AlphaOf(form.b.Buffer().Pixels().Pixel(1, 1)), 255);
}

// The tooltip window appears only with the first mouse move, and it then holds one tool for each
// of the two probes. b has a hint but ShowHint is off, so the form answers it with empty text.
TEST(WindowLayer, HintsAreShownThroughTheTooltip) {
  SampleForm form;
  form.Show();
  form.a.SetHint(L"Red");
  form.a.SetShowHint(true);
  form.b.SetHint(L"not shown");
  // The tooltip (and the library behind it) waits for the mouse.
  EXPECT_EQ(form.TooltipHandle(), nullptr);
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  HWND tip = form.TooltipHandle();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Sends the form the same TTN_GETDISPINFOW notification the tooltip would send, with idFrom
  // holding the control's address. It reads lpszText back and treats null as empty.
  auto textOf = [&](TControl& c) {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(&c);
    info.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return std::wstring(info.lpszText ? info.lpszText : L"");
  };
  EXPECT_EQ(textOf(form.a), L"Red");
  EXPECT_EQ(textOf(form.b), L"");  // hint display off
  // The tool follows the control.
  form.a.SetBounds(200, 100, 50, 20);
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = form.Handle();
  ti.uId = reinterpret_cast<UINT_PTR>(&form.a);
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.rect.left, 200);
  EXPECT_EQ(ti.rect.bottom, 120);
}

// WM_SETCURSOR looks up the control under the real pointer position, which is why SetCursorPos
// moves the pointer first. The form returns TRUE when a control's cursor was set. Over no control
// it returns FALSE and leaves the cursor to default handling.
TEST(WindowLayer, CursorOfTheControlUnderTheMouse) {
  SampleForm form;
  form.a.Cursor = IDC_HAND;
  form.Show();
  POINT pt{20, 20};
  ClientToScreen(form.Handle(), &pt);
  ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
  EXPECT_TRUE(SendMessageW(form.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form.Handle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  // Elsewhere the form's own (the class arrow).
  pt = POINT{250, 150};
  ClientToScreen(form.Handle(), &pt);
  ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
  EXPECT_FALSE(SendMessageW(form.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form.Handle()),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

// ShowModal dispatches the posted press and release in its own loop. Inside the click handler, the
// owner is disabled and a nested ShowModal returns mrNone at once. Setting ModalResult to mrYes
// ends the loop, after which the owner is enabled again and the dialog hidden.
TEST(WindowLayer, ModalFormRunsItsOwnLoopAndDisablesTheOwner) {
  SampleForm owner;
  owner.Show();
  SampleForm dialog;
  dialog.b.OnClick = [&] {
    EXPECT_FALSE(IsWindowEnabled(owner.Handle()));
    EXPECT_EQ(dialog.ShowModal(owner.Handle()), mrNone);  // already modal
    dialog.ModalResult = mrYes;
  };
  // The clicks wait in the queue until the modal loop runs.
  PostMessageW(dialog.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(70, 35));
  PostMessageW(dialog.Handle(), WM_LBUTTONUP, 0, At(70, 35));
  EXPECT_EQ(dialog.ShowModal(owner.Handle()), mrYes);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  // The close box ends it with mrCancel.
  PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
  // The same dialog object runs a second modal loop, and the posted close ends it.
  EXPECT_EQ(dialog.ShowModal(owner.Handle()), mrCancel);
}

// Timer ticks happen only while messages are dispatched, so the test runs its own GetMessage loop.
// On the third tick the handler disables the timer and posts WM_QUIT, which ends the loop with
// exactly three ticks.
TEST(WindowLayer, TimersTickInTheMessageLoop) {
  SampleForm form;
  int ticks = 0;
  form.tmr1.OnTimer = [&] {
    if (++ticks == 3) {
      form.tmr1.SetEnabled(false);
      PostQuitMessage(0);
    }
  };
  form.tmr1.SetEnabled(true);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(form.tmr1.Enabled());
}

// A form built with another form as owner becomes a child window of it and fills its client area.
// It tracks resizes too: 400x300 at Show, then 500 wide after SetClientSize(500,320).
TEST(WindowLayer, PageEmbeddedInAPanelFillsIt) {
  SampleForm host;
  host.SetClientSize(400, 300);
  TForm page(L"FrmPage", &host);
  Probe inner(&page, L"lblinner", RGB(1, 2, 3));
  inner.SetBounds(5, 5, 20, 20);
  page.Show();
  EXPECT_EQ(GetParent(page.Handle()), host.Handle());
  RECT r{};
  GetClientRect(page.Handle(), &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 300);
  EXPECT_EQ(inner.Owner(), &page);
  EXPECT_EQ(page.Owner(), &host);
  host.SetClientSize(500, 320);
  GetClientRect(page.Handle(), &r);
  EXPECT_EQ(r.right, 500);
  page.Hide();
  EXPECT_FALSE(IsWindowVisible(page.Handle()));
}

// Going from 96 to 144 dpi is a factor of 1.5. b at (60,30) and 100 wide becomes (90,45) and 150
// wide. The client area takes the suggested 450x300, which is 300x200 times 1.5.
TEST(WindowLayer, DpiChangeScalesBoundsAndFonts) {
  SampleForm form;
  form.Show();
  RECT suggested{0, 0, 450, 300};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form.Dpi(), 144);
  RECT client{};
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, 450);
  EXPECT_EQ(client.bottom, 300);
  RECT b = form.b.PixelBounds();
  EXPECT_EQ(b.left, 90);
  EXPECT_EQ(b.top, 45);
  EXPECT_EQ(b.right - b.left, 150);
  // Text is made at the new size, not stretched.
  TFont font;
  font.Size = 8;
  LOGFONTW lf{};
  // 8 points at 144 dpi is 8 × 144 / 72 = 16 pixels. At 96 dpi it is 10.67, rounded to 11. A
  // negative height selects by character height.
  GetObjectW(font.Handle(144), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfHeight, -16);
  GetObjectW(font.Handle(96), sizeof(lf), &lf);
  EXPECT_EQ(lf.lfHeight, -11);
}

// The hook sees each queued message that ProcessMessages takes, before dispatch. After
// SetMessageHook(nullptr), F2 is no longer seen. The form's default font is Tahoma 8.
TEST(WindowLayer, MessageHookSeesQueuedKeysBeforeDispatch) {
  SampleForm form;
  form.Show();
  std::vector<WPARAM> keys;
  SetMessageHook([&](const MSG& m) {
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) keys.push_back(m.wParam);
  });
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_F1, 0);
  PostMessageW(form.Handle(), WM_SYSKEYDOWN, VK_F4, 0);
  ProcessMessages();
  SetMessageHook(nullptr);
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_F2, 0);
  ProcessMessages();
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F1, VK_F4}));
  EXPECT_EQ(form.Font.Name, L"Tahoma");
  EXPECT_EQ(form.Font.Size, 8);
}

TEST(WindowLayer, AKeyTranslatorTakesTheKeysItUsesBeforeTheForm) {
  SampleForm form;
  form.Show();
  std::vector<WPARAM> formKeys, offered;
  form.OnKeyDown = [&](WPARAM key, bool&) { formKeys.push_back(key); };
  SetKeyTranslator([&](const MSG& m) {
    offered.push_back(m.wParam);
    if (m.wParam == VK_F5) throw std::runtime_error("a translator that fails");
    return m.wParam == VK_TAB;  // the embedded control uses Tab, nothing else
  });
  // Tab, F3 and F5 are posted in that order, so both offered and formKeys show the order too.
  // Returning true consumes a key, and a translator that throws counts as returning false.
  for (WPARAM key : {VK_TAB, VK_F3, VK_F5}) PostMessageW(form.Handle(), WM_KEYDOWN, key, 0);
  ProcessMessages();
  SetKeyTranslator(nullptr);
  PostMessageW(form.Handle(), WM_KEYDOWN, VK_TAB, 0);
  ProcessMessages();
  EXPECT_EQ(offered, (std::vector<WPARAM>{VK_TAB, VK_F3, VK_F5}));
  // Tab was used; F5's failing translator leaves it to the form; without a translator Tab is the form's.
  EXPECT_EQ(formKeys, (std::vector<WPARAM>{VK_F3, VK_F5, VK_TAB}));
}

// The test passes only if the exception does not come out of the SendMessageW calls in ClickAt and
// the window still exists afterwards.
TEST(WindowLayer, ExceptionsInHandlersStayInTheWindowProcedure) {
  SampleForm form;
  form.Show();
  form.a.OnClick = [] { throw std::runtime_error("handler failed"); };
  ClickAt(form.Handle(), At(20, 20));
  EXPECT_TRUE(IsWindow(form.Handle()));
}

}  // namespace
}  // namespace omk
