#include <gtest/gtest.h>

#include "controls/Canvas32.h"
#include "controls/QuelPopupMenu.h"

namespace omk {
namespace {

// The system menu's shape: items, a shortcut, separators, check items and a submenu of radio items.
struct SystemMenu {
  TQuelPopupMenu pmsys{nullptr, L"pmsys"};
  std::vector<std::wstring> ran;
  SystemMenu() {
    TMenuItem& help = pmsys.Items.Add(L"pmHelp", L"Help Online");
    help.ShortCutKey = VK_F1;
    help.OnClick = [this] { ran.push_back(L"help"); };
    pmsys.Items.Add(L"pmforum", L"Forum").OnClick = [this] { ran.push_back(L"forum"); };
    pmsys.Items.Add(L"N1", L"-");
    TMenuItem& check = pmsys.Items.Add(L"pmCheckVer", L"Checks for New version");
    check.AutoCheck = true;
    check.Checked = true;
    TMenuItem& lang = pmsys.Items.Add(L"pmLang", L"Languages");
    TMenuItem& en = lang.Add(L"", L"English");
    en.RadioItem = en.Checked = en.AutoCheck = true;
    lang.Add(L"", L"Deutsch").RadioItem = true;
    pmsys.Items.Add(L"pmAbout", L"About..").OnClick = [this] { ran.push_back(L"about"); };
  }
};

TEST(QuelPopupMenu, ShortCutsRunTheirItemWhileClosed) {
  SystemMenu m;
  EXPECT_TRUE(m.pmsys.IsShortCut(VK_F1, 0));
  EXPECT_FALSE(m.pmsys.IsShortCut(VK_F1, ssCtrl));
  EXPECT_FALSE(m.pmsys.IsShortCut(VK_F2, 0));
  m.pmsys.Items.Find(L"pmHelp")->Enabled = false;
  EXPECT_FALSE(m.pmsys.IsShortCut(VK_F1, 0));
  EXPECT_EQ(m.ran, (std::vector<std::wstring>{L"help"}));
  EXPECT_EQ(m.pmsys.Items.Find(L"pmHelp")->ShortCutText(), L"F1");
}

TEST(QuelPopupMenu, TheUserChoosesWithTheKeyboard) {
  SystemMenu m;
  // Down, Down (past "Help Online" to "Forum"), Enter.
  bool sent = false;
  m.pmsys.OnIdle = [&] {
    if (sent) return;
    sent = true;
    HWND menu = FindWindowW(L"#32768", nullptr);
    for (WPARAM k : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(menu, WM_KEYDOWN, k, 0);
  };
  EXPECT_TRUE(m.pmsys.Popup(100, 100));
  EXPECT_EQ(m.ran, (std::vector<std::wstring>{L"forum"}));
  EXPECT_FALSE(m.pmsys.IsOpen());
  // Escape chooses nothing.
  m.pmsys.OnIdle = [&] { PostMessageW(FindWindowW(L"#32768", nullptr), WM_KEYDOWN, VK_ESCAPE, 0); };
  EXPECT_FALSE(m.pmsys.Popup(100, 100));
}

// Opens the menu at a point and gives where it showed on the screen.
RECT OpenedAt(SystemMenu& m, int x, int y, TQuelPopupMenu::TPopupAlignment alignment) {
  RECT shown{};
  m.pmsys.OnIdle = [&] {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu) || shown.right) return;
    GetWindowRect(menu, &shown);
    EndMenu();
  };
  m.pmsys.Popup(x, y, nullptr, alignment);
  m.pmsys.OnIdle = nullptr;
  return shown;
}

TEST(QuelPopupMenu, OpensRightAlignedToAPointAndStaysOnTheWorkArea) {
  SystemMenu m;
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const int x = work.right - 60, y = work.top + 100;
  RECT r = OpenedAt(m, x, y, TQuelPopupMenu::paRight);
  ASSERT_GT(r.right, r.left) << "the menu did not open";
  EXPECT_EQ(r.right, x);
  EXPECT_EQ(r.top, y);
  // Left-aligned so near the edge, it would cross it: it moves back inside.
  r = OpenedAt(m, x, y, TQuelPopupMenu::paLeft);
  ASSERT_GT(r.right, r.left);
  EXPECT_LE(r.right, work.right);
  // A point past the edges (a window partly off the screen) still gives a menu on the work area.
  for (POINT p : {POINT{work.right + 300, y}, POINT{work.left - 300, work.bottom + 50}}) {
    for (auto a : {TQuelPopupMenu::paRight, TQuelPopupMenu::paLeft}) {
      r = OpenedAt(m, p.x, p.y, a);
      ASSERT_GT(r.right, r.left);
      EXPECT_GE(r.left, work.left);
      EXPECT_LE(r.right, work.right);
      EXPECT_GE(r.top, work.top);
      EXPECT_LE(r.bottom, work.bottom);
    }
  }
}

TEST(QuelPopupMenu, CheckItemsToggleAndItemsAreDrawnWithTheSkin) {
  SystemMenu m;
  TMenuItem* check = m.pmsys.Items.Find(L"pmCheckVer");
  check->Click();
  EXPECT_FALSE(check->Checked);
  // Sizes at 96 and 144 DPI.
  SIZE s96 = m.pmsys.MeasureItem(*check, 96), s144 = m.pmsys.MeasureItem(*check, 144);
  EXPECT_GE(s96.cy, 26);
  EXPECT_NEAR(s144.cy, s96.cy * 3 / 2, 3);
  EXPECT_EQ(m.pmsys.MeasureItem(*m.pmsys.Items.Find(L"N1"), 96).cy, 9);
  // A selected item has the selected background; a normal one the menu's.
  TCanvas32 canvas;
  ASSERT_TRUE(canvas.SetSize(200, 60));
  TMenuItem* forum = m.pmsys.Items.Find(L"pmforum");
  m.pmsys.DrawItem(canvas.Dc(), RECT{0, 0, 200, 30}, *forum, true, 96);
  m.pmsys.DrawItem(canvas.Dc(), RECT{0, 30, 200, 60}, *forum, false, 96);
  GdiFlush();
  EXPECT_EQ(canvas.Pixels().Pixel(195, 2) & 0xFFFFFF, 0xE5F1FBu);
  EXPECT_EQ(canvas.Pixels().Pixel(195, 32) & 0xFFFFFF, 0xFFFFFFu);
  // The radio mark of the checked language is drawn in blue.
  TMenuItem* en = m.pmsys.Items.Find(L"pmLang")->Items()[0].get();
  m.pmsys.DrawItem(canvas.Dc(), RECT{0, 0, 200, 30}, *en, false, 96);
  GdiFlush();
  EXPECT_EQ(canvas.Pixels().Pixel(14, 15) & 0xFFFFFF, 0x0078D4u);
}

}  // namespace
}  // namespace omk
