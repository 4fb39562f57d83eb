/*
 * Checks, at 96 and 192 DPI, the tooltip window the form creates for hints. HintForm builds a form
 * with one label that has a hint and ShowHint on. AskHint sends the form the same TTN_GETDISPINFOW
 * notification the tooltip would send and returns the text the form writes back. The test then
 * reads the tooltip's style, font and margin, resizes it, prints its client area into a 32-bit
 * canvas, and samples pixels and the window region.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/Form.h"
#include "controls/QuelHint.h"
#include "controls/QuelLabel.h"

namespace omk {
namespace {

class HintForm : public TForm {
 public:
  // Loaded runs last, after bounds, caption and hint are set.
  HintForm() : TForm(L"FrmHint") {
    SetClientSize(300, 100);
    lbl.SetBounds(10, 10, 100, 20);
    lbl.SetCaption(L"Check new version");
    lbl.SetHint(L"Checks the web site for a newer version");
    lbl.SetShowHint(true);
    Loaded();
  }
  TQuelLabel lbl{this, L"lblcheck"};
};

// The hint the tooltip window asks for, as it does before it shows.
std::wstring AskHint(TForm& form, TControl& c) {
  // The struct is zeroed so lpszText starts null; if the form writes no text, the helper returns
  // an empty string.
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = form.TooltipHandle();
  // The tool id is the control's address, so the form can tell which control's hint is being
  // requested.
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(&c);
  info.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(form.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  return info.lpszText ? info.lpszText : L"";
}

TEST(QuelHint, TheTooltipIsDrawnFromTheSkinInTheProgramsFont) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    HintForm form;
    form.ApplyDpi(dpi);
    form.Show();
    SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    HWND tip = form.TooltipHandle();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(AskHint(form, form.lbl), L"Checks the web site for a newer version");
    EXPECT_EQ(GetWindowLongW(tip, GWL_STYLE) & WS_BORDER, 0) << "the skin draws the border";
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    // A negative LOGFONT height is the character height in pixels: points times dpi over 72. For
    // example, a 9-point font at 192 DPI gives -24.
    EXPECT_EQ(lf.lfHeight, -MulDiv(HintFont().Size, dpi, 72));
    EXPECT_STREQ(lf.lfFaceName, HintFont().Name.c_str());
    RECT margin{};
    SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    // The margin scales with DPI: 7 pixels at 96, 14 at 192.
    EXPECT_EQ(margin.left, MulDiv(7, dpi, 96));

    // What the window paints: the system's drawing, then ours over it.
    int w = MulDiv(240, dpi, 96), h = MulDiv(24, dpi, 96);
    SetWindowPos(tip, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    TCanvas32 canvas;
    ASSERT_TRUE(canvas.SetSize(w, h));
    canvas.Pixels().Clear(0);
    // PRF_CLIENT asks only for the client area. GdiFlush pushes batched GDI drawing into the
    // pixels before they are read.
    SendMessageW(tip, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    GdiFlush();
    const Bitmap32& px = canvas.Pixels();
    // The sample point is one pixel inside a DPI-scaled 3-pixel inset from the right, at
    // mid-height. At 96 DPI that is x 236; at 192 DPI it is x 473. The mask drops alpha.
    EXPECT_EQ(px.Pixel(w - 3 * dpi / 96 - 1, h / 2) & 0xFFFFFF, 0xF8FAFCu) << "the card's fill";
    EXPECT_EQ(px.Pixel(0, h / 2) & 0xFFFFFF, 0xAAB6C6u) << "the border";
    // Its corners are rounded like the frame's, for the size it has.
    RECT box{};
    ASSERT_NE(GetWindowRgnBox(tip, &box), ERROR);
    // The region's right edge equals the new width, so the region was rebuilt after SetWindowPos.
    EXPECT_EQ(box.right, w);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, which is why an empty one is created first.
    GetWindowRgn(tip, shape);
    EXPECT_FALSE(PtInRegion(shape, 0, 0)) << "the corner is cut";
    EXPECT_TRUE(PtInRegion(shape, w / 2, 0));
    DeleteObject(shape);
    int dark = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x) dark += (px.Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 20) << "the text";
  }
}

}  // namespace
}  // namespace omk
