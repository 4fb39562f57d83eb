#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/NativeControl.h"
#include "controls/QuelListView.h"
#include "controls/QuelScrollBar.h"
#include "controls/Skin.h"
#include "controls/SkinPicture.h"
#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

using namespace omk::test;

class BarForm : public TForm {
 public:
  BarForm() : TForm(L"FrmBars") {
    SetClientSize(300, 260);
    sbv.SetBounds(10, 10, 12, 200);
    sbh.SetBounds(40, 10, 200, 12);
    Loaded();
    sbv.OnScroll = [this](int p) { moves.push_back(p); };
  }
  TQuelScrollBar sbv{this, L"sbv"};
  TQuelScrollBar sbh{this, L"sbh", sbHorizontal};
  std::vector<int> moves;
};

int Mid(LONG a, LONG b) { return static_cast<int>((a + b) / 2); }

TEST(QuelScrollBar, ThumbSizeAndPositionFollowRangeAndPage) {
  BarForm form;
  form.Show();
  // 200 long: arrows of 12 at both ends leave a track of 176 from 12 to 188.
  struct Case { int min, max, page, pos; LONG top, bottom; };
  const Case cases[] = {
      {0, 100, 100, 0, 12, 100},      // half the content shows: half the track
      {0, 100, 100, 100, 100, 188},   // at the end
      {0, 100, 100, 50, 56, 144},
      {0, 100, 100, 500, 100, 188},   // beyond the end: kept at the end
      {-50, 50, 100, 0, 56, 144},     // ranges need not start at 0
      {0, 100000, 10, 0, 12, 28},     // a tiny page: the thumb keeps 16 pixels
      {0, 100000, 10, 100000, 172, 188},
  };
  for (const Case& c : cases) {
    form.sbv.SetParams(c.pos, c.min, c.max, c.page);
    RECT t = form.sbv.PartRect(TScrollPart::Thumb);
    EXPECT_EQ(t.top, c.top) << c.max << " " << c.pos;
    EXPECT_EQ(t.bottom, c.bottom) << c.max << " " << c.pos;
    EXPECT_EQ(t.right - t.left, 12);
  }
  // Nothing to scroll: no thumb, no track parts, and a press does nothing.
  form.sbv.SetParams(0, 0, 0, 100);
  EXPECT_FALSE(form.sbv.CanScroll());
  RECT none = form.sbv.PartRect(TScrollPart::Thumb);
  EXPECT_TRUE(IsRectEmpty(&none));
  ClickAt(form.sbv.Handle(), At(6, 100));
  ClickAt(form.sbv.Handle(), At(6, 195));
  EXPECT_TRUE(form.moves.empty());
  // Horizontal bars run from left to right.
  form.sbh.SetParams(100, 0, 100, 100);
  RECT h = form.sbh.PartRect(TScrollPart::Thumb);
  EXPECT_EQ(h.left, 100);
  EXPECT_EQ(h.right, 188);
  EXPECT_EQ(h.bottom - h.top, 12);
}

TEST(QuelScrollBar, ArrowsTrackAndThumbMoveThePositionAndTellTheOwner) {
  BarForm form;
  form.Show();
  HWND bar = form.sbv.Handle();
  form.sbv.SmallChange = 7;
  form.sbv.SetParams(0, 0, 100, 100);
  EXPECT_TRUE(form.moves.empty()) << "set by the owner: not reported back";

  ClickAt(bar, At(6, 195));  // down arrow
  ClickAt(bar, At(6, 195));
  EXPECT_EQ(form.moves, (std::vector<int>{7, 14}));
  ClickAt(bar, At(6, 5));  // up arrow
  EXPECT_EQ(form.sbv.Position(), 7);
  ClickAt(bar, At(6, 5));
  ClickAt(bar, At(6, 5));  // already at the start: no move, no report
  EXPECT_EQ(form.moves, (std::vector<int>{7, 14, 7, 0}));

  // The track below the thumb pages down by the page size, above it up.
  form.moves.clear();
  ClickAt(bar, At(6, 150));
  EXPECT_EQ(form.sbv.Position(), 100);
  ClickAt(bar, At(6, 30));
  EXPECT_EQ(form.moves, (std::vector<int>{100, 0}));
  form.sbv.LargeChange = 30;
  ClickAt(bar, At(6, 150));
  EXPECT_EQ(form.sbv.Position(), 30);

  // Dragging the thumb: 88 pixels of travel for 100 positions.
  form.sbv.SetParams(0, 0, 100, 100);
  form.moves.clear();
  RECT t = form.sbv.PartRect(TScrollPart::Thumb);
  Press(bar, At(6, t.top + 10));
  EXPECT_EQ(form.sbv.PressedPart(), TScrollPart::Thumb);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(6, t.top + 10 + 44));
  EXPECT_EQ(form.sbv.Position(), 50);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(40, 1000));  // far beyond the bar: held at the end
  EXPECT_EQ(form.sbv.Position(), 100);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(6, -500));
  EXPECT_EQ(form.sbv.Position(), 0);
  Release(bar, At(6, -500));
  EXPECT_EQ(form.sbv.PressedPart(), TScrollPart::None);
  EXPECT_EQ(form.moves, (std::vector<int>{50, 100, 0}));
  SendMessageW(bar, WM_MOUSEMOVE, 0, At(6, 150));  // moving without the button drags nothing
  EXPECT_EQ(form.sbv.Position(), 0);

  // Horizontal: the right arrow steps.
  ClickAt(form.sbh.Handle(), At(195, 6));
  form.sbh.SetParams(0, 0, 10, 5);
  ClickAt(form.sbh.Handle(), At(195, 6));
  EXPECT_EQ(form.sbh.Position(), 1);
}

TEST(QuelScrollBar, KeysWheelAndHeldButtons) {
  BarForm form;
  form.Show();
  HWND bar = form.sbv.Handle();
  form.sbv.SetParams(0, 0, 1000, 100);
  struct Key { WPARAM key; int expected; };
  const Key keys[] = {{VK_DOWN, 1}, {VK_NEXT, 101}, {VK_END, 1000}, {VK_UP, 999}, {VK_PRIOR, 899}, {VK_HOME, 0}};
  for (const Key& k : keys) {
    SendMessageW(bar, WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(form.sbv.Position(), k.expected) << k.key;
  }
  EXPECT_FALSE(form.sbv.KeyDown('A'));
  // Without a target the wheel scrolls the bar itself, three lines a notch.
  SendMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(form.sbv.Position(), 3);
  SendMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  EXPECT_EQ(form.sbv.Position(), 3) << "half a notch waits for the other half";
  SendMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
  EXPECT_EQ(form.sbv.Position(), 0);
  // Holding the down arrow repeats (the timer's messages, sent by hand);
  // once the mouse leaves the arrow, the repeat stops.
  Press(bar, At(6, 195));
  EXPECT_EQ(form.sbv.Position(), 1);
  SendMessageW(bar, WM_TIMER, 1, 0);
  SendMessageW(bar, WM_TIMER, 1, 0);
  EXPECT_EQ(form.sbv.Position(), 3);
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(6, 100));
  SendMessageW(bar, WM_TIMER, 1, 0);
  EXPECT_EQ(form.sbv.Position(), 3);
  Release(bar, At(6, 100));
  // Holding the track pages until the thumb reaches the mouse.
  form.sbv.SetParams(0, 0, 1000, 100);
  Press(bar, At(6, 150));
  for (int i = 0; i < 20; ++i) SendMessageW(bar, WM_TIMER, 1, 0);
  RECT t = form.sbv.PartRect(TScrollPart::Thumb);
  EXPECT_LE(t.top, 150);
  EXPECT_GE(t.bottom, 150 - 16);
  EXPECT_LT(form.sbv.Position(), 1000);
  Release(bar, At(6, 150));
  // A lost capture ends the press.
  Press(bar, At(6, 195));
  SendMessageW(bar, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(form.Handle()));
  EXPECT_EQ(form.sbv.PressedPart(), TScrollPart::None);
}

TEST(QuelScrollBar, PaintsItsSkinPartsWithHoverAndPress) {
  BarForm form;
  form.Show();
  HWND bar = form.sbv.Handle();
  form.sbv.SetParams(0, 0, 100, 100);
  TCanvas32 canvas;
  auto thumbCentre = [&] {
    form.sbv.PaintClient(canvas);
    RECT t = form.sbv.PartRect(TScrollPart::Thumb);
    return canvas.Pixels().Pixel(6, Mid(t.top, t.bottom)) & 0xFFFFFF;
  };
  // The thumb's three states from the skin: normal, over, down.
  EXPECT_EQ(thumbCentre(), 0xBEC4CCu);
  RECT t = form.sbv.PartRect(TScrollPart::Thumb);
  MoveTo(bar, At(6, Mid(t.top, t.bottom)));
  EXPECT_EQ(thumbCentre(), 0xA0A7B1u);
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(6, Mid(t.top, t.bottom)));
  EXPECT_EQ(thumbCentre(), 0x78808Cu);
  Release(bar, At(6, Mid(t.top, t.bottom)));
  // The track shows between the thumb and the arrow; the arrow glyph is dark.
  form.sbv.PaintClient(canvas);
  EXPECT_EQ(canvas.Pixels().Pixel(6, 150) & 0xFFFFFF, 0xF1F3F6u);
  EXPECT_NE(canvas.Pixels().Pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu);
  // Greyed arrows when there is nothing to scroll.
  uint32_t active = canvas.Pixels().Pixel(6, 5);
  form.sbv.SetParams(0, 0, 0, 100);
  form.sbv.PaintClient(canvas);
  EXPECT_NE(canvas.Pixels().Pixel(6, 5), active);
}

TEST(QuelScrollBar, SharpAtTwoHundredPercent) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    BarForm form;
    form.ApplyDpi(dpi);
    form.Show();
    form.sbv.SetParams(0, 0, 100, 100);
    TCanvas32 canvas;
    form.sbv.PaintClient(canvas);
    ASSERT_EQ(canvas.Width(), dpi / 8);  // 12 units
    // The up arrow is the skin's picture of that size laid on the bar's white.
    Bitmap32 arrow = CutState(dpi == 96 ? LoadSkin(L"SCROLL_ARROWS") : LoadSkin2x(L"SCROLL_ARROWS"), 8, 0);
    Bitmap32 expected(arrow.Width(), arrow.Height(), ArgbOf(255, 255, 255, 255));
    expected.Draw(arrow, 0, 0);
    ASSERT_EQ(arrow.Width(), canvas.Width());
    for (int y = 0; y < arrow.Height(); ++y)
      for (int x = 0; x < arrow.Width(); ++x)
        ASSERT_EQ(canvas.Pixels().Pixel(x, y) & 0xFFFFFF, expected.Pixel(x, y) & 0xFFFFFF) << x << "," << y;
  }
}

TEST(QuelScrollBar, ScreenReadersHearWhereTheBarIs) {
  ComInit com;
  BarForm form;
  form.Show();
  form.sbv.SetParams(25, 0, 100, 50);
  ComPtr<IAccessible> acc;
  ASSERT_EQ(AccessibleObjectFromWindow(form.sbv.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(acc.Put())), S_OK);
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role, state;
  ASSERT_EQ(acc->get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_SCROLLBAR);
  BSTR text = nullptr;
  ASSERT_EQ(acc->get_accValue(self, &text), S_OK);
  EXPECT_STREQ(text, L"25");
  SysFreeString(text);
  ASSERT_EQ(acc->get_accName(self, &text), S_OK);
  EXPECT_STREQ(text, L"Vertical");
  SysFreeString(text);
  form.sbv.SetParams(0, 0, 0, 50);
  ASSERT_EQ(acc->get_accState(self, &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
}

class ListForm : public TForm {
 public:
  ListForm() : TForm(L"FrmHome") {
    SetClientSize(700, 450);
    lv.SetBounds(1, 50, 660, 400);
    mmo.SetBounds(10, 10, 300, 40);
    Loaded();
  }
  TQuelListView lv{this, L"lv"};
  TQuelMemo mmo{this, L"mmo"};
};

TEST(QuelScrollBar, ScrollsTheListView) {
  ListForm form;
  form.lv.ViewStyle = vsReport;
  form.Show();
  TQuelScrollBar& bar = form.lv.ScrollBar();
  form.lv.AddItem({L"only"});
  EXPECT_FALSE(bar.Visible()) << "everything fits";
  for (int i = 1; i < 20; ++i) form.lv.AddItem({L"Question " + std::to_wstring(i)});
  ASSERT_TRUE(bar.Visible());
  EXPECT_TRUE(IsWindowVisible(bar.Handle()));
  RECT r{};
  GetWindowRect(bar.Handle(), &r);
  MapWindowPoints(nullptr, form.lv.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 660 - 12);
  EXPECT_EQ(r.bottom, 400);
  EXPECT_EQ(form.lv.ItemRect(0).right, 660 - 12) << "rows end at the bar";
  EXPECT_EQ(bar.Max(), 20 * 60 - 400);
  EXPECT_EQ(bar.PageSize(), 400);

  // The bar's down arrow scrolls one row; the wheel over the bar scrolls the list.
  ClickAt(bar.Handle(), At(6, 395));
  EXPECT_EQ(form.lv.ScrollPos(), 60);
  SendMessageW(bar.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(form.lv.ScrollPos(), 120);
  EXPECT_EQ(bar.Position(), 120);
  // Scrolling the list by its keys moves the thumb.
  SendMessageW(form.lv.Handle(), WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(form.lv.ScrollPos(), form.lv.MaxScroll());
  EXPECT_EQ(bar.Position(), form.lv.MaxScroll());
  SendMessageW(form.lv.Handle(), WM_KEYDOWN, VK_PRIOR, 0);  // paging goes through the bar
  EXPECT_EQ(form.lv.ScrollPos(), form.lv.MaxScroll() - 400);
  // Dragging the thumb to the top.
  RECT t = bar.PartRect(TScrollPart::Thumb);
  Press(bar.Handle(), At(6, t.top + 2));
  SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(6, -100));
  Release(bar.Handle(), At(6, -100));
  EXPECT_EQ(form.lv.ScrollPos(), 0);
  form.lv.Clear();
  EXPECT_FALSE(bar.Visible());
}

TEST(QuelScrollBar, ScrollsTheMemo) {
  ListForm form;
  form.Show();
  TQuelScrollBar* bar = form.mmo.ScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetWindowLongW(form.mmo.Handle(), GWL_STYLE) & WS_VSCROLL, 0) << "no system scroll bar";
  RECT edit{}, sb{};
  GetWindowRect(form.mmo.Handle(), &edit);
  GetWindowRect(bar->Handle(), &sb);
  EXPECT_EQ(edit.right, sb.left) << "the edit ends where the bar begins";
  EXPECT_EQ(sb.right - sb.left, 12);
  EXPECT_FALSE(bar->CanScroll());

  std::wstring text;
  for (int i = 0; i < 30; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  form.mmo.SetText(text);
  ASSERT_TRUE(bar->CanScroll());
  int visible = bar->PageSize();
  EXPECT_GE(visible, 1);
  EXPECT_EQ(bar->Max(), 31 - visible);
  HWND h = form.mmo.Handle();
  // The bar scrolls the text...
  ClickAt(bar->Handle(), At(6, bar->PixelHeight() - 3));
  EXPECT_EQ(SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessageW(bar->Handle(), WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0), bar->Max());
  // ...and the text's own scrolling (keys, typing) moves the bar.
  form.mmo.SetFocus();
  SendMessageW(h, WM_KEYDOWN, VK_HOME, 0);
  SendMessageW(h, EM_SETSEL, 0, 0);
  SendMessageW(h, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(bar->Position(), 0);
  SendMessageW(h, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(bar->Position(), SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(bar->Position(), 0);
  // The wheel over the bar reaches the edit.
  SendMessageW(h, EM_LINESCROLL, 0, -100);
  EXPECT_EQ(bar->Position(), 0);
  SendMessageW(bar->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(bar->Position(), SendMessageW(h, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(bar->Position(), 0);
  // Hidden and disabled together with the memo.
  form.mmo.SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(bar->Handle()));
}

}  // namespace
}  // namespace omk
