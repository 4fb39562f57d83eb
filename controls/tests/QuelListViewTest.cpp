/*
 * Tests TQuelListView inside HomeForm, which holds a 660x408 list at y 50. Input messages are sent
 * straight to the list's window, and results are read from its state, from a canvas PaintClient
 * draws into, or through IAccessible. The tests cover tile layout with wheel and thumb scrolling,
 * report-view hot tracking, selection, clicks and keys, owner drawing including the empty list,
 * screen-reader roles, names and default action, and per-item badges, hints and descriptions.
 * Amber tests whether a pixel falls in the badge's colour range.
 */
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/Form.h"
#include "controls/QuelListView.h"
#include "controls/tests/ItemReading.h"
#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

using namespace omk::test;

class HomeForm : public TForm {
 public:
  HomeForm() : TForm(L"FrmHome") {
    SetClientSize(700, 450);
    lv.SetBounds(1, 50, 660, 408);
    Loaded();
  }
  TQuelListView lv{this, L"lv"};
};

TEST(QuelListView, TilesFlowInRowsAndScroll) {
  HomeForm form;
  for (int i = 0; i < 18; ++i) form.lv.AddItem({L"Issue " + std::to_wstring(i)});
  form.Show();
  // 660 wide: (660 - 12 - 12) / 212 = 3 columns; 6 rows of 212 plus the top margin.
  RECT r = form.lv.ItemRect(4);
  EXPECT_EQ(r.left, 12 + 212);
  EXPECT_EQ(r.top, 12 + 212);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_TRUE(form.lv.ScrollBarVisible());
  // The content height is 12 + 6 * 212 = 1284, so the maximum scroll is 1284 - 408 = 876.
  EXPECT_EQ(form.lv.MaxScroll(), 12 + 6 * 212 - 408);
  HWND h = form.lv.Handle();
  SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  // One wheel notch scrolls a third of a tile step: 212 / 3 = 70.
  EXPECT_EQ(form.lv.ScrollPos(), 212 / 3);
  // Fifty notches overshoot, and the position is clamped at MaxScroll.
  for (int i = 0; i < 50; ++i) SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(form.lv.ScrollPos(), form.lv.MaxScroll());
  // Dragging the thumb to the top scrolls back.
  HWND bar = form.lv.ScrollBar().Handle();
  RECT thumb = form.lv.ScrollBar().PartRect(TScrollPart::Thumb);
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(6, thumb.top + 2));
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, At(6, 0));
  SendMessageW(bar, WM_LBUTTONUP, 0, At(6, 0));
  EXPECT_EQ(form.lv.ScrollPos(), 0);
}

TEST(QuelListView, HotTrackingSelectionAndClicks) {
  HomeForm form;
  form.lv.ViewStyle = vsReport;
  for (int i = 0; i < 3; ++i) form.lv.AddItem({L"Question " + std::to_wstring(i)});
  form.Show();
  HWND h = form.lv.Handle();
  std::vector<int> clicked;
  form.lv.OnItemClick = [&](int i) { clicked.push_back(i); };
  // In report view, y 70 falls in row 1, y 10 in row 0 and y 130 in row 2.
  SendMessageW(h, WM_MOUSEMOVE, 0, At(100, 70));
  EXPECT_EQ(form.lv.HotIndex(), 1);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 70));
  SendMessageW(h, WM_LBUTTONUP, 0, At(100, 70));
  EXPECT_EQ(form.lv.ItemIndex(), 1);
  // Pressed on one row, released on another: no click.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 10));
  SendMessageW(h, WM_LBUTTONUP, 0, At(100, 130));
  EXPECT_EQ(clicked, std::vector<int>{1});
  EXPECT_EQ(form.lv.ItemIndex(), 1);
  SendMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(form.lv.ItemIndex(), 2);
  SendMessageW(h, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(form.lv.ItemIndex(), 2);  // single selection, stays on the last
  // Enter fires OnItemClick for the selected item.
  SendMessageW(h, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(clicked, (std::vector<int>{1, 2}));
  SendMessageW(h, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(form.lv.HotIndex(), -1);
  // Three rows fit, so no scroll bar is shown.
  EXPECT_FALSE(form.lv.ScrollBarVisible());
}

TEST(QuelListView, WindowDrawsItemsAndTheEmptyList) {
  HomeForm form;
  form.lv.ViewStyle = vsReport;
  form.lv.AddItem({L"one"});
  // The handler paints green for a selected row and blue otherwise. It sets handled only for index
  // 0, and pixel (10, 10) lies inside row 0.
  form.lv.OnDrawItem = [](TCanvas32& canvas, const TListItem&, int index, RECT r, unsigned state, bool& handled) {
    canvas.Pixels().FillRect({r.left, r.top, r.right, r.bottom}, (state & isSelected) ? 0xFF00FF00u : 0xFF0000FFu);
    handled = index == 0;
  };
  TCanvas32 canvas;
  form.lv.PaintClient(canvas);
  EXPECT_EQ(canvas.Pixels().Pixel(10, 10), 0xFF0000FFu);
  form.lv.SetItemIndex(0);
  form.lv.PaintClient(canvas);
  EXPECT_EQ(canvas.Pixels().Pixel(10, 10), 0xFF00FF00u);
  form.lv.Clear();
  bool empty = false;
  // After Clear, PaintClient calls OnDrawEmpty instead of drawing items.
  form.lv.OnDrawEmpty = [&](TCanvas32&, RECT) { empty = true; };
  form.lv.PaintClient(canvas);
  EXPECT_TRUE(empty);
}

TEST(QuelListView, ScreenReadersSeeTheItems) {
  ComInit com;
  HomeForm form;
  form.lv.AddItem({L"Desktop icons are missing"});
  form.lv.AddItem({L"Internet Explorer is slow"});
  form.Show();
  int clicked = -1;
  form.lv.OnItemClick = [&](int i) { clicked = i; };
  ComPtr<IAccessible> acc;
  ASSERT_EQ(AccessibleObjectFromWindow(form.lv.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(acc.Put())), S_OK);
  VARIANT self{}, second{};
  self.vt = second.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  // Accessible child ids count from 1, so child 2 is item index 1.
  second.lVal = 2;
  VARIANT role;
  ASSERT_EQ(acc->get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LIST);
  long count = 0;
  acc->get_accChildCount(&count);
  EXPECT_EQ(count, 2);
  BSTR name = nullptr;
  ASSERT_EQ(acc->get_accName(second, &name), S_OK);
  EXPECT_STREQ(name, L"Internet Explorer is slow");
  SysFreeString(name);
  ASSERT_EQ(acc->get_accRole(second, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(acc->accDoDefaultAction(second), S_OK);
  // OnItemClick is checked only after pending messages are pumped.
  ProcessMessages();
  EXPECT_EQ(clicked, 1);
  VARIANT state;
  ASSERT_EQ(acc->get_accState(second, &state), S_OK);
  // The default action also selects the item.
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_SELECTED);
}

bool Amber(uint32_t argb) {
  // Amber means red above 200, green from 121 to 214, and blue below 90.
  const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 200 && g > 120 && g < 215 && b < 90;
}

TEST(QuelListView, ItemsWearBadgesHintsAndDescriptions) {
  ComInit com;
  HomeForm form;
  for (int i = 0; i < 18; ++i) form.lv.AddItem({L"Issue " + std::to_wstring(i)});
  form.Show();
  // No hint window until an item has a hint: a list without hints costs nothing.
  EXPECT_EQ(form.lv.ItemHintHandle(), nullptr);
  TListItem marked = form.lv.Item(4);
  marked.Badge = true;
  marked.Hint = L"DisableTaskMgr is 1";
  marked.Description = L"Found on this PC: DisableTaskMgr is 1";
  form.lv.SetItem(4, marked);
  // marked is a copy of item 4, so SetItem keeps its caption.
  EXPECT_EQ(form.lv.Item(4).Caption, L"Issue 4");

  // The badge sits at the tile's top right corner, on that tile only.
  TCanvas32 canvas;
  form.lv.PaintClient(canvas);
  auto badgeSpot = [&](int index) {
    RECT r = form.lv.ItemRect(index);
    // The sample point is 22 pixels left of the tile's right edge and 17 below its top.
    return canvas.Pixels().Pixel(r.right - 6 - 11 - 5, r.top + 6 + 11);
  };
  EXPECT_TRUE(Amber(badgeSpot(4))) << std::hex << badgeSpot(4);
  EXPECT_FALSE(Amber(badgeSpot(3))) << std::hex << badgeSpot(3);

  // SpokenDescription takes a 1-based child id, so 5 is item 4. An item without a description
  // reads "(none)".
  EXPECT_EQ(SpokenDescription(form.lv.Handle(), 5), L"Found on this PC: DisableTaskMgr is 1");
  EXPECT_EQ(SpokenDescription(form.lv.Handle(), 4), L"(none)");

  // One hint tool, over the item, following it when the list scrolls.
  HWND tips = form.lv.ItemHintHandle();
  ASSERT_NE(tips, nullptr);
  // The whole list shares a single tool whose rectangle and text follow the hovered item.
  EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
  RECT tool{};
  EXPECT_EQ(ToolHint(tips, form.lv.Handle(), 5, &tool), L"DisableTaskMgr is 1");
  RECT item = form.lv.ItemRect(4);
  EXPECT_TRUE(EqualRect(&tool, &item));
  SendMessageW(form.lv.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  ASSERT_GT(form.lv.ScrollPos(), 0);
  ToolHint(tips, form.lv.Handle(), 5, &tool);
  item = form.lv.ItemRect(4);
  EXPECT_TRUE(EqualRect(&tool, &item));
  EXPECT_EQ(ToolHint(tips, form.lv.Handle(), 4), L"(none)");

  // Taken off again: no badge, no hint, no description.
  form.lv.SetItem(4, {L"Issue 4"});
  form.lv.PaintClient(canvas);
  EXPECT_FALSE(Amber(badgeSpot(4)));
  EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(SpokenDescription(form.lv.Handle(), 5), L"(none)");
}

}  // namespace
}  // namespace omk
