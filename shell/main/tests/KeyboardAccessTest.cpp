// The main window used with the keyboard alone, typed on the real keyboard
// (SendInput): Tab reaches every control of every page in reading order,
// Enter and Space press it, the question page answers Enter and Escape as a
// message box does, the focus mark shows, and screen readers hear where the
// focus went.
#include <winsock2.h>
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/tests/TestForm.h"
#include "shell/main/tests/ShownMainWindow.h"
#include "shell/main/uAsk.h"
#include "shell/main/uComplete.h"
#include "shell/main/uHome.h"
#include "shell/main/uProblem.h"

namespace omk {
namespace {

using namespace omk::test;

class KeyboardAccess : public ShownMainWindow {
 protected:
  void SetUp() override {
    ShownMainWindow::SetUp();
    ASSERT_TRUE(MakeForeground(*main_)) << "the keyboard needs the window in the foreground";
  }
  TFixObject* Issue(bool (*fits)(const TFixObject&)) {
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i)
      if (fits(*main_->FixHelper()->IssueAt(i))) return main_->FixHelper()->IssueAt(i);
    return nullptr;
  }
  void ShowPage(int page, TFixObject* issue) {
    main_->CurrentIssue = issue;
    main_->SwitchPage(page);
    PumpAwhile();
  }
  // The names the focus goes through with n presses of Tab.
  std::vector<std::string> Tabs(size_t n) {
    std::vector<std::string> seen;
    for (size_t i = 0; i < n; ++i) {
      TypeKey(VK_TAB);
      seen.push_back(FocusedName(*main_));
    }
    return seen;
  }
};

TEST_F(KeyboardAccess, TabReachesEveryControlOfEveryPageInReadingOrder) {
  TFixObject* withTutorial = Issue([](const TFixObject& i) { return !i.ReadLink.empty(); });
  TFixObject* linkRepair = Issue([](const TFixObject& i) { return i.FixType == itIELinkError; });
  ASSERT_NE(withTutorial, nullptr);
  ASSERT_NE(linkRepair, nullptr);
  struct Case {
    int page;
    TFixObject* issue;
    std::vector<std::string> pageStops;  // in order; the focus starts on the first
    std::string first;
  } cases[] = {
      {pgHomeNo, nullptr, {"lv", "btnsubmit"}, "lv"},
      {pgProblemNo, withTutorial, {"lbllink", "lv", "btnback", "btnfix"}, "lbllink"},
      {pgAskNo, linkRepair, {"lblverifyurl", "btnyes", "btnno", "btnback"}, "btnyes"},
      {pgAskNo, nullptr, {"btnyes", "btnno", "btnback"}, "btnyes"},
      {pgCompleteNo, nullptr, {"lblfacebook", "lbltwitter", "lblgoogle", "btnback"}, "btnback"},
  };
  // The window's own controls around the page: the caption bar's row, the
  // logo, then the page, then the links at the bottom.
  const std::vector<std::string> before = {"btntip", "btnmenu", "btnmin", "btnclose", "imglog"};
  const std::vector<std::string> after = {"lblcheckver", "lbllike"};
  for (const Case& c : cases) {
    ShowPage(c.page, c.issue);
    EXPECT_EQ(FocusedName(*main_), c.first) << "page " << c.page << ": a shown page focuses its first control";
    std::vector<std::string> round = c.pageStops;
    round.insert(round.end(), after.begin(), after.end());
    round.insert(round.end(), before.begin(), before.end());
    // From the page's first control once round the whole window.
    auto start = std::find(round.begin(), round.end(), c.first);
    ASSERT_NE(start, round.end());
    std::rotate(round.begin(), start + 1, round.end());
    EXPECT_EQ(Tabs(round.size()), round) << "page " << c.page;
  }
  // Shift+Tab goes back: from "Back to Main" to the last share link.
  TypeKey(VK_TAB, true);
  EXPECT_EQ(FocusedName(*main_), "lblgoogle");
}

TEST_F(KeyboardAccess, EnterAndSpacePressTheFocusedControl) {
  auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
  ASSERT_EQ(FocusedName(*main_), "lv");
  TypeKey(VK_RIGHT);  // the first tile
  TypeKey(VK_RETURN);
  EXPECT_EQ(main_->VisiblePage(), pgProblemNo);
  EXPECT_EQ(main_->CurrentIssue, home.lv.Item(0).Data);
  EXPECT_EQ(FocusedName(*main_), main_->CurrentIssue->ReadLink.empty() ? "lv" : "lbllink");
  while (FocusedName(*main_) != "btnback") TypeKey(VK_TAB);
  TypeKey(VK_SPACE);
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);
}

TEST_F(KeyboardAccess, TheQuestionPageAnswersEnterAndEscapeAsAMessageBox) {
  ShowPage(pgAskNo, nullptr);
  TypeKey(VK_RETURN);  // Yes, the default answer
  EXPECT_EQ(main_->VisiblePage(), pgCompleteNo);
  ShowPage(pgAskNo, nullptr);
  TypeKey(VK_ESCAPE);  // leaves the question for the home page
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);
  ShowPage(pgAskNo, nullptr);
  TypeKey(VK_TAB);
  TypeKey(VK_TAB);
  ASSERT_EQ(FocusedName(*main_), "btnback");
  TypeKey(VK_RETURN);  // Enter chooses the focused button
  EXPECT_EQ(main_->VisiblePage(), pgHomeNo);
}

// Closes whatever menu is open: one that is not the program's, which no
// OnIdle of ours sees, would otherwise wait for the user.
void CALLBACK CloseAnyMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

TEST_F(KeyboardAccess, AltSpaceOpensTheProgramsMenuUnderItsButton) {
  RECT button = main_->fxfrm1.btnmenu.PixelBounds();
  MapWindowPoints(main_->fxfrm1.btnmenu.Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&button), 2);
  RECT shown{};
  int items = -1;
  main_->pmsys.OnIdle = [&] {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu) || items >= 0) return;
    GetWindowRect(menu, &shown);
    items = GetMenuItemCount(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)));
    EndMenu();
  };
  INPUT in[4] = {};
  const WORD keys[4] = {VK_MENU, VK_SPACE, VK_SPACE, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  const UINT_PTR guard = SetTimer(nullptr, 0, 2000, CloseAnyMenu);
  SendInput(4, in, sizeof(INPUT));
  PumpAwhile();
  KillTimer(nullptr, guard);
  main_->pmsys.OnIdle = nullptr;
  // The system's window menu would hang at the window's corner with its own items.
  ASSERT_EQ(items, static_cast<int>(main_->pmsys.Items.Items().size())) << "the program's menu did not open";
  EXPECT_EQ(shown.top, button.bottom);
  EXPECT_EQ(shown.right, button.right);
}

// The mark's dark ring at the left edge of a control, half way down, in
// what its window paints.
bool MarkShows(TWinControl& window, const TControl& c) {
  TCanvas32 canvas;
  window.PaintClient(canvas);
  const RECT r = c.PixelBounds();
  const uint32_t p = canvas.Pixels().Pixel(r.left + c.Scale(1), (r.top + r.bottom) / 2);
  return ((p >> 16) & 0xFF) < 70 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) < 70;
}

TEST_F(KeyboardAccess, TheFocusMarkShowsOnTheFocusedButton) {
  ShowPage(pgAskNo, nullptr);
  auto& ask = *static_cast<TFrmAsk*>(main_->Page(pgAskNo));
  EXPECT_FALSE(MarkShows(ask, ask.btnyes)) << "no mark before the keyboard moves the focus";
  TypeKey(VK_TAB);
  ASSERT_TRUE(ask.btnno.Focused());
  EXPECT_TRUE(MarkShows(ask, ask.btnno));
  EXPECT_FALSE(MarkShows(ask, ask.btnyes));
  TypeKey(VK_TAB);
  EXPECT_TRUE(MarkShows(ask.pnlbottom, ask.btnback));
  ShowPage(pgHomeNo, nullptr);
  TypeKey(VK_TAB);
  auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
  EXPECT_TRUE(MarkShows(home.pnlright, home.btnsubmit));
}

std::vector<std::wstring> g_heard;
// What a screen reader hears at a focus event on a lightweight control or an item.
void CALLBACK Hear(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (child == CHILDID_SELF) return;  // a window's own focus, which the system reports
  ComPtr<IAccessible> acc;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), acc.Put(), &id)))
    return;
  BSTR name = nullptr;
  if (SUCCEEDED(acc->get_accName(id, &name)) && name) g_heard.emplace_back(name, SysStringLen(name));
  SysFreeString(name);
  VariantClear(&id);
}

TEST_F(KeyboardAccess, ScreenReadersHearEachControlTheFocusReaches) {
  std::vector<std::wstring>& heard = g_heard;
  heard.clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &Hear, GetCurrentProcessId(), 0,
                                       WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  for (int i = 0; i < 4; ++i) {
    TypeKey(VK_TAB);
    PumpAwhile(50);
  }
  UnhookWinEvent(hook);
  // From the tiles: "Seek Answers", the two links at the bottom, "My question".
  std::vector<std::wstring> expected = {L"Seek Answers", L"Check new version", L"Like it", L"My question"};
  std::vector<std::wstring> last;
  for (const std::wstring& name : heard)
    if (last.empty() || last.back() != name) last.push_back(name);
  EXPECT_EQ(last, expected);
}

}  // namespace
}  // namespace omk
