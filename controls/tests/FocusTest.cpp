// The keyboard in the window layer, driven by the real keyboard (SendInput):
// tab order over lightweight and windowed controls, pressing, Default and
// Cancel, the skin's focus mark, focus given back on activation and to a
// shown page, and the focus events screen readers follow.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/FocusOrder.h"
#include "controls/Form.h"
#include "controls/NativeControl.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"
#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

using namespace omk::test;

// Declared out of reading order on purpose; a panel, a disabled and a
// hidden button, a label that does nothing and an edit among them.
class KeysForm : public TForm {
 public:
  // Controls are placed out of reading order, so the tests see sorting by position, not by
  // declaration.
  KeysForm() : TForm(L"FrmKeys") {
    SetClientSize(400, 300);
    SetCaption(L"Keys");
    Color = RGB(255, 255, 255);
    btnlast.SetBounds(300, 250, 80, 30);
    btnlast.SetCaption(L"Last");
    btnfirst.SetBounds(20, 20, 80, 30);
    btnfirst.SetCaption(L"First");
    lblmore.SetBounds(120, 24, 100, 20);
    lblmore.SetCaption(L"More");
    lbltext.SetBounds(240, 24, 100, 20);
    lbltext.SetCaption(L"Just text");
    pnlmid.SetBounds(20, 80, 360, 100);
    btninner.SetBounds(10, 10, 80, 30);
    btninner.SetCaption(L"Inner");
    btnoff.SetBounds(120, 10, 80, 30);
    btnoff.SetCaption(L"Off");
    btnoff.SetEnabled(false);
    btnhidden.SetBounds(230, 10, 80, 30);
    btnhidden.SetVisible(false);
    edtname.SetBounds(20, 200, 200, 24);
    // Each clickable control records its own name when clicked, so a test can tell which one
    // Enter, Space, Default or Cancel pressed; lbltext gets no handler.
    for (TQuelUIGraphicControl* c : std::initializer_list<TQuelUIGraphicControl*>{
             &btnlast, &btnfirst, &lblmore, &btninner, &btnoff, &btnhidden}) {
      std::string name(c->Name().begin(), c->Name().end());
      c->OnClick = [this, name] { clicks.push_back(name); };
    }
    for (TQuelButton* b : {&btnlast, &btnfirst, &btninner, &btnoff, &btnhidden}) {
      b->SetTransparent(true);
      for (TFont* f : b->StateFonts()) f->Color = RGB(0, 0, 0);
    }
    // Loaded runs only after every bound, caption and handler is set.
    Loaded();
  }
  TQuelButton btnlast{this, L"btnlast"};
  TQuelButton btnfirst{this, L"btnfirst"};
  TQuelLabel lblmore{this, L"lblmore"};
  TQuelLabel lbltext{this, L"lbltext"};
  TQuelPanel pnlmid{this, L"pnlmid"};
  TQuelButton btninner{&pnlmid, L"btninner"};
  TQuelButton btnoff{&pnlmid, L"btnoff"};
  TQuelButton btnhidden{&pnlmid, L"btnhidden"};
  TQuelEdit edtname{this, L"edtname"};
  std::vector<std::string> clicks;
};

// Turns controls into plain names so that gtest prints readable differences.
std::vector<std::string> Names(const std::vector<TControl*>& controls) {
  std::vector<std::string> out;
  for (const TControl* c : controls) out.emplace_back(c->Name().begin(), c->Name().end());
  return out;
}

class Keyboard : public testing::Test {
 protected:
  // Each test begins with the form shown and in the foreground, because TypeKey sends real key
  // presses through SendInput, which reach only the foreground window.
  void SetUp() override {
    form_.Show();
    ASSERT_TRUE(MakeForeground(form_)) << "the keyboard needs the window in the foreground";
  }
  KeysForm form_;
};

TEST(FocusOrder, ReadingOrderIsRowsFromTheTopThenLeftToRight) {
  struct Case {
    const char* what;
    std::vector<RECT> bounds;  // in declaration order
    std::vector<int> order;    // declaration indexes in reading order
  } cases[] = {
      {"a button two units higher stays on its line", {{717, 11, 857, 45}, {16, 13, 156, 47}}, {1, 0}},
      {"rows from the top", {{10, 100, 50, 120}, {200, 10, 240, 30}, {10, 10, 50, 30}}, {2, 1, 0}},
      {"a control that covers the window does not swallow the rest",
       {{0, 0, 400, 300}, {300, 30, 340, 50}, {10, 70, 50, 90}, {200, 1, 240, 25}},
       {0, 3, 1, 2}},
      {"ties keep their declaration order", {{10, 10, 50, 30}, {10, 10, 50, 30}}, {0, 1}},
  };
  for (const Case& c : cases) {
    TForm form(L"FrmOrder");
    std::vector<std::unique_ptr<TQuelButton>> buttons;
    std::vector<TControl*> siblings;
    for (const RECT& r : c.bounds) {
      buttons.push_back(std::make_unique<TQuelButton>(&form, L"b" + std::to_wstring(buttons.size())));
      // AutoSize is cleared before SetBounds so the sizes in the case are what ReadingOrder sees.
      buttons.back()->AutoSize = false;
      buttons.back()->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
      siblings.push_back(buttons.back().get());
    }
    std::vector<TControl*> expected;
    for (int i : c.order) expected.push_back(siblings[static_cast<size_t>(i)]);
    EXPECT_EQ(Names(ReadingOrder(siblings)), Names(expected)) << c.what;
  }
}

TEST_F(Keyboard, TabAndShiftTabGoRoundTheTabStopsInReadingOrder) {
  // lblmore at top 24 shares the row of btnfirst at top 20. lbltext has no click handler, btnoff
  // is disabled and btnhidden is hidden, so none of them is a stop.
  const std::vector<std::string> order = {"btnfirst", "lblmore", "btninner", "edtname", "btnlast"};
  EXPECT_EQ(Names(TabStopsOf(form_)), order) << "no plain text, disabled or hidden control";
  EXPECT_EQ(FocusedName(form_), "btnfirst") << "an activated window focuses its first tab stop";
  std::vector<std::string> seen;
  // Five Tabs from btnfirst visit the other four stops and wrap round to btnfirst.
  for (size_t i = 0; i < order.size(); ++i) {
    TypeKey(VK_TAB);
    seen.push_back(FocusedName(form_));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"lblmore", "btninner", "edtname", "btnlast", "btnfirst"}));
  seen.clear();
  // Shift+Tab from btnfirst wraps backwards to btnlast, then reaches edtname.
  for (size_t i = 0; i < 2; ++i) {
    TypeKey(VK_TAB, true);
    seen.push_back(FocusedName(form_));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"btnlast", "edtname"}));
  EXPECT_EQ(GetFocus(), form_.edtname.Handle()) << "a windowed control takes the real focus";
  // Going back from edtname to btninner, a control inside pnlmid, moves the window focus to the
  // panel.
  TypeKey(VK_TAB, true);
  EXPECT_TRUE(form_.btninner.Focused());
  EXPECT_EQ(GetFocus(), form_.pnlmid.Handle()) << "a lightweight control's window holds the focus for it";
  EXPECT_TRUE(form_.clicks.empty()) << "moving the focus presses nothing";
}

// A multi-line box takes Enter as a new line but lets Tab and Shift+Tab move
// on, as every other control does; Ctrl+Tab types a tab into it.
TEST(MemoKeys, TabLeavesTheMemoAndEnterStaysInIt) {
  TForm form(L"FrmMemoKeys");
  form.SetClientSize(400, 300);
  form.SetCaption(L"Memo keys");
  TQuelEdit edtbefore(&form, L"edtbefore");
  edtbefore.SetBounds(20, 20, 200, 24);
  TQuelMemo mmo(&form, L"mmo");
  mmo.SetBounds(20, 60, 300, 100);
  TQuelEdit edtafter(&form, L"edtafter");
  edtafter.SetBounds(20, 200, 200, 24);
  form.Loaded();
  form.Show();
  ASSERT_TRUE(MakeForeground(form)) << "the keyboard needs the window in the foreground";
  mmo.SetFocus();
  // TypeKey sends bare virtual keys without Shift, so the memo receives lower-case letters.
  TypeKey('A');
  TypeKey(VK_RETURN);
  TypeKey('B');
  // After the text, Tab must move the focus to the next edit instead of typing a tab character.
  TypeKey(VK_TAB);
  EXPECT_EQ(GetFocus(), edtafter.Handle()) << "Tab leaves the memo";
  TypeKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), mmo.Handle()) << "Shift+Tab comes back";
  TypeKey(VK_TAB, true);
  EXPECT_EQ(GetFocus(), edtbefore.Handle()) << "Shift+Tab leaves it too";
  EXPECT_EQ(mmo.Text(), L"a\r\nb") << "Enter is a new line, Tab typed nothing";
}

TEST_F(Keyboard, EnterAndSpacePressTheFocusedControlEscapeAndEnterReachCancelAndDefault) {
  // btnfirst has the focus on activation, so Enter clicks it; Tab then moves to lblmore, which
  // Space clicks.
  TypeKey(VK_RETURN);
  TypeKey(VK_TAB);
  TypeKey(VK_SPACE);
  EXPECT_EQ(form_.clicks, (std::vector<std::string>{"btnfirst", "lblmore"}));
  form_.clicks.clear();
  TypeKey(VK_ESCAPE);
  EXPECT_TRUE(form_.clicks.empty()) << "no Cancel button";
  form_.btnlast.Default = true;
  form_.btninner.Cancel = true;
  // The focus goes into the edit so that Enter and Escape are not taken by a focused button.
  form_.edtname.SetFocus();
  TypeKey(VK_RETURN);  // an edit does not take Enter: the Default button does
  TypeKey(VK_ESCAPE);
  EXPECT_EQ(form_.clicks, (std::vector<std::string>{"btnlast", "btninner"}));
  form_.clicks.clear();
  // With Default disabled, Enter from the edit must click nothing.
  form_.btnlast.SetEnabled(false);
  form_.edtname.SetFocus();
  TypeKey(VK_RETURN);
  EXPECT_TRUE(form_.clicks.empty()) << "a disabled Default button is not clicked";
}

// The mark's dark ring at a control's left edge, half way down, in what the
// control's window paints.
bool MarkShows(TWinControl& window, const TControl& c) {
  // Paints the window's client area into an off-screen canvas and samples one scaled unit inside
  // the control's left edge, half way down. All three colour channels below 70 count as the dark
  // ring.
  TCanvas32 canvas;
  window.PaintClient(canvas);
  RECT r = c.PixelBounds();
  uint32_t p = canvas.Pixels().Pixel(r.left + c.Scale(1), (r.top + r.bottom) / 2);
  return ((p >> 16) & 0xFF) < 70 && ((p >> 8) & 0xFF) < 70 && (p & 0xFF) < 70;
}

TEST_F(Keyboard, TheSkinsFocusMarkShowsOnceTheKeyboardMovesTheFocusAt100And200Percent) {
  // A click focuses without the mark, as in system dialogs.
  ClickAt(form_.Handle(), CentreOf(form_.btnfirst));
  EXPECT_TRUE(form_.btnfirst.Focused());
  EXPECT_FALSE(MarkShows(form_, form_.btnfirst));
  TypeKey(VK_TAB);
  TypeKey(VK_TAB);
  ASSERT_TRUE(form_.btninner.Focused());
  // btninner lies on pnlmid, so the mark is looked for in what the panel paints.
  EXPECT_TRUE(MarkShows(form_.pnlmid, form_.btninner));
  EXPECT_FALSE(MarkShows(form_, form_.btnfirst)) << "only the focused control wears it";
  // At 192 DPI the 80-unit button is 160 pixels wide, and the mark's sample point in MarkShows
  // scales with it.
  form_.ApplyDpi(192);
  ASSERT_EQ(form_.btninner.PixelWidth(), 160);
  EXPECT_TRUE(MarkShows(form_.pnlmid, form_.btninner));
  TCanvas32 canvas;
  form_.pnlmid.PaintClient(canvas);
  RECT r = form_.btninner.PixelBounds();
  // A point 8 pixels in, further inside than the ring's sample, must not carry that dark value.
  EXPECT_NE(canvas.Pixels().Pixel(r.left + 8, (r.top + r.bottom) / 2) & 0xFFFFFF, 0x202020u)
      << "the ring is a border, not a fill";
  TypeKey(VK_TAB);
  EXPECT_FALSE(MarkShows(form_.pnlmid, form_.btninner)) << "the mark leaves with the focus";
}

struct FocusEvent {
  HWND hwnd;
  LONG object, child;
};
// The WinEvent callback gets no context pointer, so it appends to this global.
std::vector<FocusEvent> g_events;
void CALLBACK RecordFocus(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  g_events.push_back({hwnd, object, child});
}

TEST_F(Keyboard, ScreenReadersHearTheFocusedLightweightControl) {
  ComInit com;
  std::vector<FocusEvent>& events = g_events;
  events.clear();
  // The hook is out of context and limited to this process. Events arrive through this thread's
  // message queue, so PumpAwhile must run before unhooking.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &RecordFocus,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  TypeKey(VK_TAB);
  PumpAwhile(100);
  UnhookWinEvent(hook);
  ASSERT_FALSE(events.empty());
  const FocusEvent last = events.back();
  // The focused label has no window of its own, so the form reports the event on its client
  // object, with the label's accessible id as the child.
  EXPECT_EQ(last.hwnd, form_.Handle());
  EXPECT_EQ(last.object, OBJID_CLIENT);
  EXPECT_EQ(last.child, form_.AccessibleIdOf(&form_.lblmore));
  ComPtr<IAccessible> acc;
  VARIANT child;
  VariantInit(&child);
  // Resolving the event back through IAccessible proves the id leads to the label's name, a
  // focused state, and the same child as the form's current focus.
  ASSERT_EQ(AccessibleObjectFromEvent(last.hwnd, static_cast<DWORD>(last.object), static_cast<DWORD>(last.child),
                                      acc.Put(), &child), S_OK);
  BSTR name = nullptr;
  ASSERT_EQ(acc->get_accName(child, &name), S_OK);
  EXPECT_EQ(std::wstring(name, SysStringLen(name)), L"More");
  SysFreeString(name);
  VARIANT state;
  ASSERT_EQ(acc->get_accState(child, &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSED);
  VARIANT focus;
  ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, last.child);
}

TEST_F(Keyboard, TheFocusComesBackWhenTheWindowIsActivatedAgain) {
  // Focus goes to lblmore before another window takes activation, so the test can check it is
  // restored.
  TypeKey(VK_TAB);
  ASSERT_TRUE(form_.lblmore.Focused());
  KeysForm other;
  other.Show();
  ASSERT_TRUE(MakeForeground(other));
  EXPECT_FALSE(form_.lblmore.Focused());
  // The second form has no earlier focus, so activating it focuses its first stop.
  EXPECT_EQ(FocusedName(other), "btnfirst") << "a window activated without a focus to give back gives its first";
  ASSERT_TRUE(MakeForeground(form_));
  EXPECT_TRUE(form_.lblmore.Focused());
  // Enter clicks lblmore, which proves the restored focus is live, not only reported.
  TypeKey(VK_RETURN);
  EXPECT_EQ(form_.clicks, (std::vector<std::string>{"lblmore"}));
}

// A host with a work panel and two pages, switched as the main window does.
class Page : public TForm {
 public:
  // The page is created as a child of the given host control, as the main window's pages are.
  explicit Page(TWinControl* host) : TForm(L"FrmPage", host) {
    btnone.SetBounds(10, 10, 80, 30);
    btntwo.SetBounds(100, 10, 80, 30);
    for (TQuelButton* b : {&btnone, &btntwo}) b->OnClick = [] {};
    Loaded();
  }
  TQuelButton btnone{this, L"btnone"};
  TQuelButton btntwo{this, L"btntwo"};
};

TEST(PageFocus, AShownPageGivesTheFocusToItsActiveControlOrFirstTabStop) {
  TForm host(L"FrmHost");
  host.SetClientSize(300, 200);
  TQuelPanel pnlwork{&host, L"pnlwork"};
  pnlwork.SetBounds(0, 0, 300, 200);
  Page first(&pnlwork), second(&pnlwork);
  // The second page names btntwo as its active control, so showing it must skip btnone, its first
  // stop.
  second.ActiveControl = &second.btntwo;
  host.Loaded();
  // A page shown while its window is still hidden defers its focus until the window is activated.
  first.Show();  // before the window shows: the focus waits for its activation
  host.Show();
  ASSERT_TRUE(MakeForeground(host));
  EXPECT_TRUE(first.btnone.Focused());
  first.Hide();
  second.Show();
  // Switching pages moves the focus into the page just shown, and the host reports that control as
  // focused.
  EXPECT_TRUE(second.btntwo.Focused());
  EXPECT_EQ(host.FocusedControl(), &second.btntwo);
  second.Hide();
  first.Show();
  EXPECT_TRUE(first.btnone.Focused());
  // The work panel's window must carry no text, so its internal name is not exposed as window
  // text.
  EXPECT_EQ(GetWindowTextLengthW(pnlwork.Handle()), 0) << "a panel's window text is not its internal name";
}

}  // namespace
}  // namespace omk
