#include <gtest/gtest.h>

#include <thread>

#include "controls/Form.h"
#include "controls/QuelFrame.h"
#include "controls/QuelImage.h"
#include "controls/QuelPanel.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

class FramedForm : public TForm {
 public:
  FramedForm() : TForm(L"FrmFramed") {
    SetClientSize(400, 300);
    fxfrm1.SetCaption(L"Orvel Mendkit");
    fxfrm1.ShowMenuButton = true;
    fxfrm1.ShowMinimizeButton = true;
    imglog.SetBounds(300, 40, 50, 20);
    imglog.SetPicture(Bitmap32(50, 20, 0xFF00AA00));
    imglog.Cursor = IDC_HAND;
    Loaded();
  }
  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TQuelImage imglog{this, L"imglog"};
  TQuelPanel pnlwork{this, L"pnlwork"};
};

LRESULT HitAt(TForm& f, int x, int y) {
  POINT pt{x, y};
  ClientToScreen(f.Handle(), &pt);
  return SendMessageW(f.Handle(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
}

TEST(QuelFrame, CaptionButtonsAndDragging) {
  FramedForm form;
  form.pnlwork.SetBounds(3, 70, 200, 100);
  form.Show();
  // The caption buttons sit at the right of the caption bar: close, then minimize, then menu.
  EXPECT_EQ(form.fxfrm1.btnclose.Left() + form.fxfrm1.btnclose.Width(), 399);
  EXPECT_EQ(form.fxfrm1.btnmin.Left() + form.fxfrm1.btnmin.Width(), form.fxfrm1.btnclose.Left());
  EXPECT_EQ(form.fxfrm1.btnmenu.Left() + form.fxfrm1.btnmenu.Width(), form.fxfrm1.btnmin.Left());
  EXPECT_FALSE(form.fxfrm1.btnmax.Visible());
  EXPECT_EQ(form.fxfrm1.btnclose.Hint(), L"Close");
  // They are the frame's, not in the form's list of components.
  EXPECT_EQ(form.FindComponent(L"btnclose"), nullptr);
  EXPECT_EQ(form.Components().size(), 3u);
  // The caption bar drags the window; its buttons and the body do not.
  EXPECT_EQ(HitAt(form, 100, 10), HTCAPTION);
  EXPECT_EQ(HitAt(form, 100, 200), HTCLIENT);
  RECT close = form.fxfrm1.btnclose.PixelBounds();
  EXPECT_EQ(HitAt(form, close.left + 3, close.top + 3), HTCLIENT);
  form.fxfrm1.DragAnywhere = true;
  EXPECT_EQ(HitAt(form, 100, 200), HTCAPTION);
  EXPECT_EQ(HitAt(form, 310, 45), HTCLIENT);  // the image lies over the frame
  // The menu button runs the menu action; the close button closes the form.
  int menus = 0;
  form.fxfrm1.OnMenuClick = [&] { ++menus; };
  ClickAt(form.Handle(), CentreOf(form.fxfrm1.btnmenu));
  EXPECT_EQ(menus, 1);
  ClickAt(form.Handle(), CentreOf(form.fxfrm1.btnclose));
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// The taskbar, Alt+Tab and screen readers show the window's text: it is the
// caption the frame draws, whichever of the two is set, never the form's name.
TEST(QuelFrame, TheCaptionIsTheWindowText) {
  FramedForm form;
  EXPECT_EQ(WindowText(form.Handle()), L"Orvel Mendkit");
  EXPECT_EQ(form.Caption(), L"Orvel Mendkit");
  form.fxfrm1.SetCaption(L"Choose Language");
  EXPECT_EQ(WindowText(form.Handle()), L"Choose Language");
  form.SetCaption(L"About");
  EXPECT_EQ(form.fxfrm1.Caption(), L"About");
  EXPECT_EQ(WindowText(form.Handle()), L"About");
  // A window without a caption has no text rather than its form name.
  TForm bare(L"FrmBare");
  EXPECT_EQ(WindowText(bare.Handle()), L"");
}

TEST(QuelFrame, PaintsCaptionBarBorderAndRoundedOutline) {
  FramedForm form;
  form.Show();
  TCanvas32 canvas;
  form.PaintClient(canvas);
  uint32_t bar = canvas.Pixels().Pixel(150, 15);
  EXPECT_GT(bar & 0xFF, (bar >> 16) & 0xFF);  // blue caption bar
  EXPECT_EQ(canvas.Pixels().Pixel(0, 150) & 0xFFFFFF, 0x788CA5u);  // border
  EXPECT_EQ(canvas.Pixels().Pixel(150, 150) & 0xFFFFFF, 0xFFFFFFu);  // body
  EXPECT_EQ(canvas.Pixels().Pixel(310, 45) & 0xFFFFFF, 0x00AA00u);  // the image over it
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(form.Handle(), rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));     // corner cut
  EXPECT_TRUE(PtInRegion(rgn, 10, 10));
  DeleteObject(rgn);
}

TEST(QuelFrame, FormsMayCastADropShadow) {
  TForm plain(L"FrmPlain"), shadowed(L"FrmShadow", nullptr, nullptr, true);
  EXPECT_FALSE(GetClassLongPtrW(plain.Handle(), GCL_STYLE) & CS_DROPSHADOW);
  EXPECT_TRUE(GetClassLongPtrW(shadowed.Handle(), GCL_STYLE) & CS_DROPSHADOW);
}

TEST(QuelPanel, HostsAPageAndDrawsItsPicture) {
  FramedForm form;
  form.pnlwork.SetBounds(3, 70, 200, 100);
  form.pnlwork.Color = RGB(255, 255, 255);
  TForm page(L"FrmHome", &form.pnlwork);
  page.Show();
  RECT r{};
  GetClientRect(page.Handle(), &r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 100);
  EXPECT_EQ(page.Owner(), &form);
  form.pnlwork.Picture = Bitmap32(2, 2, 0xFF123456);
  TCanvas32 canvas;
  form.pnlwork.PaintClient(canvas);
  EXPECT_EQ(canvas.Pixels().Pixel(100, 50), 0xFF123456u);
}

class SizableForm : public TForm {
 public:
  SizableForm() : TForm(L"FrmSizable") {
    SetClientSize(400, 300);
    MinWidth = 300;
    MinHeight = 200;
    fxfrm1.Resizable = true;
    fxfrm1.ShowMaximizeButton = true;
    Loaded();
  }
  TQuelFrame fxfrm1{this, L"fxfrm1"};
};

TEST(QuelFrame, ResizableByItsEdgesAndCorners) {
  SizableForm form;
  form.Show();
  HWND h = form.Handle();
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_THICKFRAME) << "the system runs the sizing";
  RECT client{}, window{};
  GetClientRect(h, &client);
  GetWindowRect(h, &window);
  EXPECT_EQ(client.right, 400) << "the sizing border takes no room";
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(client.bottom, 300);
  // Edges 5 pixels wide; corners reach 10 pixels along both edges.
  struct Case { int x, y; LRESULT hit; };
  const Case cases[] = {
      {0, 150, HTLEFT},       {4, 150, HTLEFT},        {5, 150, HTCLIENT},
      {399, 150, HTRIGHT},    {200, 299, HTBOTTOM},    {200, 1, HTTOP},
      {1, 1, HTTOPLEFT},      {8, 2, HTTOPLEFT},       {2, 8, HTTOPLEFT},
      {1, 298, HTBOTTOMLEFT}, {398, 298, HTBOTTOMRIGHT}, {392, 297, HTBOTTOMRIGHT},
      {200, 15, HTCAPTION},   {200, 150, HTCLIENT},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(form, c.x, c.y), c.hit) << c.x << "," << c.y;
  // The user's new size: the caption buttons move along, the form keeps it.
  SetWindowPos(h, nullptr, 0, 0, 520, 340, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(form.fxfrm1.btnclose.Left() + form.fxfrm1.btnclose.Width(), 519);
  EXPECT_EQ(form.Width(), 520);
  EXPECT_EQ(form.Height(), 340);
  EXPECT_EQ(HitAt(form, 519, 170), HTRIGHT);
  // No smaller than the form allows, in pixels at its DPI.
  MINMAXINFO info{};
  SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);
  form.ApplyDpi(144);
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 780) << "the user's size, scaled";
  SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 450);
  EXPECT_EQ(HitAt(form, 2, 200), HTLEFT);
  EXPECT_EQ(HitAt(form, 9, 200), HTCLIENT) << "edges of 8 pixels at 150 %";
}

// The user drags the right edge with the real mouse: the system's sizing
// runs and the form takes the new width.
TEST(QuelFrame, TheMouseResizesTheWindow) {
  SizableForm form;
  form.Show();
  HWND h = form.Handle();
  SetWindowPos(h, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE);
  SetForegroundWindow(h);
  ProcessMessages();
  RECT r{};
  GetWindowRect(h, &r);
  int sx = GetSystemMetrics(SM_CXSCREEN), sy = GetSystemMetrics(SM_CYSCREEN), y = (r.top + r.bottom) / 2;
  auto at = [&](int x, DWORD buttons) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = x * 65535 / (sx - 1);
    in.mi.dy = y * 65535 / (sy - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    return in;
  };
  // Sent from another thread: the sizing runs a loop of its own on this one,
  // and the rest of the drag waits until that loop runs.
  DWORD self = GetCurrentThreadId();
  std::thread user([&] {
    INPUT press[] = {at(r.right - 2, 0), at(r.right - 2, MOUSEEVENTF_LEFTDOWN)};
    for (INPUT& in : press) SendInput(1, &in, sizeof(in));
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    for (DWORD t0 = GetTickCount(); GetTickCount() - t0 < 10000; Sleep(10))
      if (GetGUIThreadInfo(self, &gui) && (gui.flags & GUI_INMOVESIZE)) break;
    INPUT drag[] = {at(r.right + 40, 0), at(r.right + 100, 0), at(r.right + 100, MOUSEEVENTF_LEFTUP)};
    for (INPUT& in : drag) {
      SendInput(1, &in, sizeof(in));
      Sleep(20);
    }
  });
  DWORD start = GetTickCount();
  while (form.Width() == 400 && GetTickCount() - start < 10000) {
    ProcessMessages();
    Sleep(10);
  }
  user.join();
  ProcessMessages();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 502);
  EXPECT_EQ(form.Width(), 502);
  EXPECT_EQ(form.fxfrm1.btnclose.Left() + form.fxfrm1.btnclose.Width(), 501);
}

TEST(QuelFrame, FixedFramesHaveNoSizingEdges) {
  FramedForm form;
  form.Show();
  EXPECT_FALSE(GetWindowLongW(form.Handle(), GWL_STYLE) & WS_THICKFRAME);
  EXPECT_EQ(HitAt(form, 0, 150), HTCLIENT);
  EXPECT_EQ(HitAt(form, 1, 1), HTCAPTION);
}

}  // namespace
}  // namespace omk
