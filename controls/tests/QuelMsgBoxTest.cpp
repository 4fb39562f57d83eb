/*
 * Tests TQuelMsgBox by running its modal Show with an OnShown handler that posts mouse or key
 * messages to the box. Because they are posted, the messages wait in the queue and are handled
 * while Show runs, and Show then returns the answer checked by each case. CentreOfNamed and
 * PostClick find a button by component name and post a move, press and release at its centre.
 * PostKeys posts WM_KEYDOWN keys in order. The tests cover answers, press and release on different
 * buttons, a nested second Show, layout, drag hit-testing and the built-in skin pictures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/Form.h"
#include "controls/QuelMsgBox.h"
#include "controls/Skin.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

LPARAM CentreOfNamed(TForm& box, const wchar_t* name) {
  auto* c = dynamic_cast<TControl*>(box.FindComponent(name));
  // This returns 0, the client point (0, 0), when the name is not found or is not a control.
  return c ? CentreOf(*c) : 0;
}

void PostClick(TForm& box, const wchar_t* name) {
  LPARAM pos = CentreOfNamed(box, name);
  // The move comes first so the button is under the mouse before the press.
  PostMessageW(box.Handle(), WM_MOUSEMOVE, 0, pos);
  PostMessageW(box.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, pos);
  PostMessageW(box.Handle(), WM_LBUTTONUP, 0, pos);
}

void PostKeys(TForm& box, std::initializer_list<WPARAM> keys) {
  for (WPARAM k : keys) PostMessageW(box.Handle(), WM_KEYDOWN, k, 0);
}

TEST(QuelMsgBox, EveryAnswer) {
  struct Case {
    const char* what;
    int buttons;
    std::function<void(TForm&)> act;
    int expected;
  } cases[] = {
      {"Yes by mouse", mbYesNo, [](TForm& b) { PostClick(b, L"btnyes"); }, 6},
      {"No by mouse", mbYesNo, [](TForm& b) { PostClick(b, L"btnno"); }, 7},
      {"close in Yes-No", mbYesNo, [](TForm& b) { PostClick(b, L"btnclose"); }, 7},
      {"OK by mouse", mbOK, [](TForm& b) { PostClick(b, L"btnyes"); }, 1},
      {"close in OK", mbOK, [](TForm& b) { PostClick(b, L"btnclose"); }, 1},
      {"Escape in Yes-No", mbYesNo, [](TForm& b) { PostKeys(b, {VK_ESCAPE}); }, 1},
      {"Escape in OK", mbOK, [](TForm& b) { PostKeys(b, {VK_ESCAPE}); }, 1},
      {"Enter on Yes", mbYesNo, [](TForm& b) { PostKeys(b, {VK_RETURN}); }, 6},
      {"arrow then Enter", mbYesNo, [](TForm& b) { PostKeys(b, {VK_RIGHT, VK_RETURN}); }, 7},
      {"arrow twice then Enter", mbYesNo, [](TForm& b) { PostKeys(b, {VK_RIGHT, VK_LEFT, VK_RETURN}); }, 6},
      {"Enter in OK", mbOK, [](TForm& b) { PostKeys(b, {VK_RETURN}); }, 7},
      {"Alt+F4 in Yes-No", mbYesNo, [](TForm& b) { PostMessageW(b.Handle(), WM_CLOSE, 0, 0); }, 7},
      {"arrows do nothing in OK", mbOK, [](TForm& b) { PostKeys(b, {VK_LEFT, VK_ESCAPE}); }, 1},
  };
  for (const Case& c : cases) {
    // Each case uses a fresh box, and IsShowing must be false again once Show returns.
    TQuelMsgBox box(nullptr, L"msgdlg");
    box.OnShown = c.act;
    EXPECT_EQ(box.Show(L"Are you sure you want to process the repair?", L"Confirm", c.buttons, miQuestion), c.expected)
        << c.what;
    EXPECT_FALSE(TQuelMsgBox::IsShowing());
  }
}

TEST(QuelMsgBox, PressAndReleaseMustBeOnTheSameButton) {
  TQuelMsgBox box(nullptr, L"msgdlg");
  box.OnShown = [](TForm& b) {
    // Pressed on Yes, released on No: nothing; then No properly.
    PostMessageW(b.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, CentreOfNamed(b, L"btnyes"));
    // A press on Yes released on No answers nothing. The full click on No that follows decides the
    // result.
    PostMessageW(b.Handle(), WM_LBUTTONUP, 0, CentreOfNamed(b, L"btnno"));
    PostClick(b, L"btnno");
  };
  EXPECT_EQ(box.Show(L"text", L"caption", mbYesNo, miQuestion), 7);
}

TEST(QuelMsgBox, ASecondCallWhileOpenAnswersAtOnce) {
  TQuelMsgBox box(nullptr, L"msgdlg");
  TQuelMsgBox other(nullptr, L"msgdlg2");
  int inner = -1;
  box.OnShown = [&](TForm& b) {
    // While the first box is open, the other box's Show returns 0 at once.
    inner = other.Show(L"second", L"caption", mbYesNo, miQuestion);
    PostKeys(b, {VK_ESCAPE});
  };
  EXPECT_EQ(box.Show(L"first", L"caption", mbYesNo, miQuestion), 1);
  EXPECT_EQ(inner, 0);
}

TEST(QuelMsgBox, LayoutButtonsAndDragging) {
  TQuelMsgBox box(nullptr, L"msgdlg");
  box.OnShown = [](TForm& b) {
    auto* yes = dynamic_cast<TControl*>(b.FindComponent(L"btnyes"));
    auto* no = dynamic_cast<TControl*>(b.FindComponent(L"btnno"));
    ASSERT_TRUE(yes && no);
    // The Yes button sits left of No, with a 4-pixel gap between them.
    EXPECT_EQ(no->Left() - (yes->Left() + yes->Width()), 4);  // Yes left of No, 4 apart
    int middle = (yes->Left() + no->Left() + no->Width()) / 2;
    // The button pair is centred in the box to within 1 pixel.
    EXPECT_NEAR(middle, b.Width() / 2, 1);
    EXPECT_GT(yes->Top(), b.Height() / 2);
    // Centred in the work area.
    RECT w{}, work{};
    GetWindowRect(b.Handle(), &w);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((w.left + w.right) / 2, (work.left + work.right) / 2, 1);
    // Anywhere but a button drags the box like its caption.
    auto hit = [&](int x, int y) {
      POINT pt{x, y};
      ClientToScreen(b.Handle(), &pt);
      return SendMessageW(b.Handle(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    RECT r = yes->PixelBounds();
    // Only points on a button report HTCLIENT; elsewhere HTCAPTION lets the whole box be dragged.
    EXPECT_EQ(hit(r.left + 5, r.top + 5), HTCLIENT);
    EXPECT_EQ(hit(5, 5), HTCAPTION);
    EXPECT_EQ(hit(b.Width() / 2, 40), HTCAPTION);
    PostKeys(b, {VK_ESCAPE});
  };
  EXPECT_EQ(box.Show(L"text", L"Confirm", mbYesNo, miQuestion), 1);
}

TEST(QuelMsgBox, SkinPicturesAreBuiltIn) {
  for (const wchar_t* name : {L"BUTTON_PRIMARY", L"BUTTON_SECONDARY", L"CAPTION_CLOSE", L"CAPTION_MINIMIZE",
                              L"CAPTION_MAXIMIZE", L"CAPTION_RESTORE", L"CAPTION_MENU", L"MSGBOX_ICONS", L"FRAME_DIALOG",
                              L"WORKING_FRAMES", L"TILE_FRAME", L"BOTTOM_BAR", L"LIST_ROWS", L"PAGE_BACKGROUND"})
    EXPECT_FALSE(LoadSkin(name).Empty()) << name;
  EXPECT_EQ(LoadSkin(L"MSGBOX_ICONS").Width(), 128);
  // The 2x variant doubles the size: 256 against 128 wide.
  EXPECT_EQ(LoadSkin2x(L"MSGBOX_ICONS").Width(), 256);
  EXPECT_EQ(LoadSkin2x(L"BUTTON_PRIMARY").Height(), 2 * LoadSkin(L"BUTTON_PRIMARY").Height());
  // An unknown name yields an empty picture rather than an error.
  EXPECT_TRUE(LoadSkin(L"NO_SUCH_PICTURE").Empty());
}

}  // namespace
}  // namespace omk
