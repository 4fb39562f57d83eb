// The notice window in this process, with real messages and input: what it
// shows and says to screen readers, that it leaves the activation where it
// was, its buttons through the opening seam and the start seam, the
// keyboard once it is clicked into, the mouse holding it, a later notice
// taking its place; and its pictures for review in three languages.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/tests/TestForm.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/tests/WindowPicture.h"
#include "shell/tipflare/uTipflare.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using namespace omk::test;

// Builds a notice for the question with ID 42 and three posts; more feeds the "and %d more" line,
// which only a positive count shows, and address becomes the question's TipUrl, which decides
// whether View is shown.
ReplyNotice SampleNotice(int more, const std::wstring& address = L"http://forum.example/index.php?/topic/42-") {
  ReplyNotice notice;
  notice.position = 1;
  notice.question.ID = 42;
  notice.question.Title = L"The printer stops after one page";
  notice.question.TipUrl = address;
  notice.posts = 3;
  notice.more = more;
  return notice;
}

void UseLanguage(const std::wstring& name) {
  // An empty name sets an empty language file, which TearDown uses to undo SetUp's choice; any
  // other name is looked up as name.ini in the Languages folder of the staged build, reached
  // through WinePath.
  SetActiveLanguageFile(name.empty() ? L"" : WinePath(OMK_STAGE_DIR_LINUX) + L"\\Languages\\" + name + L".ini");
}

// Reads at most 511 characters plus the terminator, enough for the notice texts compared here.
std::wstring WindowText(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

// Function-local static, so the hook callback, which gets no user data, can reach the list; the
// test clears it before installing the hook.
std::vector<HWND>& Alerts() {
  static std::vector<HWND> alerts;
  return alerts;
}

// Only events of the window's client object itself count, which is what ShowNotice raises; the
// hook takes EVENT_SYSTEM_ALERT alone, so the event is not checked.
void CALLBACK RecordAlert(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) Alerts().push_back(hwnd);
}

// Slides the notice into its place.
void SlideIn(TFrmTipflare& window) {
  // Drives the slide timer by hand instead of waiting for timer messages; the 200 ticks bound the
  // loop so a notice that never leaves Sliding cannot hang the test.
  for (int i = 0; i < 200 && window.notice.State() == TSlideUpNotice::Phase::Sliding; ++i)
    window.notice.tmrslideTimer();
}

class TipflareWindow : public testing::Test {
 protected:
  // StartProgram and the shell-open seam record "file|parameters" into started_ and opened_ and
  // report success, and OnGone counts departures in place of the default, which posts a quit
  // message.
  void SetUp() override {
    UseLanguage(L"English");
    window_.StartProgram = [this](const std::wstring& file, const std::wstring& parameters) {
      started_.push_back(file + L"|" + parameters);
      return true;
    };
    window_.OnGone = [this] { ++gone_; };
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring& parameters) {
      opened_.push_back(file + L"|" + parameters);
      return true;
    });
  }
  void TearDown() override {
    // Restores the real shell open and leaves no language file active for later tests.
    SetShellOpenCallForTest(nullptr);
    UseLanguage(L"");
  }
  // An empty token, so addresses are built without a sign-in token.
  TFrmTipflare window_{L"C:\\Program Files\\Orvel Mendkit\\", L""};
  std::vector<std::wstring> started_, opened_;
  int gone_ = 0;
};

TEST_F(TipflareWindow, ShowsTheQuestionWithoutTakingTheActivation) {
  TForm working(L"FrmWorking");
  working.SetClientSize(200, 100);
  working.Show();
  // The working form must hold the activation first, so the test can check it still does once the
  // notice is up.
  ASSERT_TRUE(MakeForeground(working));

  // What a screen reader listens to: the alert of a window that takes no focus.
  Alerts().clear();
  // Out-of-context events are delivered as messages to this thread, so PumpAwhile must run before
  // unhooking for RecordAlert to see the alert.
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, RecordAlert, 0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  window_.ShowNotice(SampleNotice(2));
  SlideIn(window_);
  PumpAwhile();
  UnhookWinEvent(hook);
  // Exactly one alert, from the notice window.
  EXPECT_EQ(Alerts(), std::vector<HWND>{window_.Handle()});
  EXPECT_TRUE(IsWindowVisible(window_.Handle()));
  EXPECT_EQ(GetForegroundWindow(), working.Handle());
  EXPECT_EQ(window_.lblheading.Caption(), L"New replies to your question");
  EXPECT_EQ(window_.lbltitle.Caption(), L"The printer stops after one page");
  EXPECT_EQ(window_.lblmore.Caption(), L"and 2 more");
  EXPECT_TRUE(window_.btnview.Visible());
  EXPECT_EQ(window_.btnview.Caption(), L"View");
  EXPECT_EQ(window_.btnlist.Caption(), L"My questions");
  // Screen readers hear an alert with the whole notice; the window's text says the same.
  const TWinControl::AccessibleInfo self = window_.AccessibleSelf();
  EXPECT_EQ(self.role, static_cast<DWORD>(ROLE_SYSTEM_ALERT));
  // NoticeText joins heading and title with ": " and adds ", " and the more line only when that
  // line is not empty.
  EXPECT_EQ(self.name, L"New replies to your question: The printer stops after one page, and 2 more");
  EXPECT_EQ(WindowText(window_.Handle()), self.name);
  std::vector<std::wstring> names;
  // Each expected text must be among the accessible children; their order and any extra ones do
  // not matter.
  for (int i = 0; i < window_.AccessibleCount(); ++i) names.push_back(window_.AccessibleChild(i).name);
  for (const wchar_t* expected : {L"New replies to your question", L"The printer stops after one page", L"and 2 more",
                                  L"View", L"My questions", L"Close"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << std::string(expected, expected + wcslen(expected));

  // One question alone says nothing of more.
  window_.ShowNotice(SampleNotice(0));
  // With more at 0 ShowTexts sets an empty caption, so NoticeText leaves out the ", " part.
  EXPECT_EQ(window_.lblmore.Caption(), L"");
  EXPECT_EQ(WindowText(window_.Handle()), L"New replies to your question: The printer stops after one page");
}

TEST_F(TipflareWindow, ViewOpensTheQuestionAndMyQuestionsStartsTheMainProgram) {
  window_.ShowNotice(SampleNotice(0));
  SlideIn(window_);
  // View opens through the shell-open seam, not StartProgram, then dismisses, so OnGone runs once
  // and the window hides.
  ClickAt(window_.Handle(), CentreOf(window_.btnview));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find(L"http://forum.example/index.php?/topic/42-"), std::wstring::npos);
  EXPECT_EQ(gone_, 1);
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));

  // A second window, because Gone never clears its flag: the first window would not report a
  // second departure.
  TFrmTipflare second(L"C:\\Program Files\\Orvel Mendkit\\", L"");
  second.StartProgram = window_.StartProgram;
  second.OnGone = [this] { ++gone_; };
  second.ShowNotice(SampleNotice(0));
  SlideIn(second);
  ClickAt(second.Handle(), CentreOf(second.btnlist));
  // The program folder ends in a backslash, so the file name is joined directly; the switch
  // arrives as "-questions".
  EXPECT_EQ(started_, std::vector<std::wstring>{L"C:\\Program Files\\Orvel Mendkit\\OrvelMendkit.exe|-questions"});
  EXPECT_EQ(gone_, 2);
  // My questions starts a program and opens no address.
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(TipflareWindow, AnAddressThatIsNoWebAddressHasNoViewButton) {
  // Only http and https addresses are opened, so the empty text, a file address and a script
  // address all leave AddressToOpen empty and View hidden.
  for (const wchar_t* address : {L"", L"file:///C:/Windows/notepad.exe", L"javascript:alert(1)"}) {
    window_.ShowNotice(SampleNotice(0, address));
    EXPECT_FALSE(window_.btnview.Visible()) << std::string(address, address + wcslen(address));
    window_.btnviewClick();  // as Enter would: nothing opens, the notice stays
  }
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(gone_, 0);
}

// A real click, through the system's input, on a place of the notice that
// does nothing (beside the question's title).
void ClickInto(const TFrmTipflare& window) {
  RECT r{};
  GetWindowRect(window.Handle(), &r);
  // 20 pixels in lies left of the labels, which begin at 56, and about 90 down lies above the
  // buttons, so the click hits no control.
  SetCursorPos(r.left + 20, r.top + 90);
  PumpAwhile();
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // SendInput goes through the system's input, so its foreground rules apply as for a user's
  // click; the pause lets activation and focus arrive.
  SendInput(2, input, sizeof(INPUT));
  PumpAwhile(100);
}

TEST_F(TipflareWindow, ClickedIntoItIsUsedByTheKeyboard) {
  TForm working(L"FrmWorking");
  working.SetClientSize(200, 100);
  working.Show();
  ASSERT_TRUE(MakeForeground(working));
  window_.ShowNotice(SampleNotice(1));
  SlideIn(window_);
  ClickInto(window_);
  ASSERT_EQ(GetForegroundWindow(), window_.Handle()) << "a click gives it the keyboard";
  // btnview is the constructor's ActiveControl, so it takes the focus when the window becomes
  // active.
  EXPECT_EQ(FocusedName(window_), "btnview");
  TypeKey(VK_TAB);
  EXPECT_EQ(FocusedName(window_), "btnlist");
  // Space presses the focused My questions button: one start and one departure.
  TypeKey(VK_SPACE);
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_EQ(gone_, 1);

  // A fresh window, since window_ has already gone.
  TFrmTipflare other(L"C:\\Program Files\\Orvel Mendkit\\", L"");
  int gone = 0;
  other.OnGone = [&] { ++gone; };
  other.ShowNotice(SampleNotice(0));
  SlideIn(other);
  ClickInto(other);
  ASSERT_EQ(GetForegroundWindow(), other.Handle());
  // Esc reaches OnKeyDown, which dismisses the window.
  TypeKey(VK_ESCAPE);
  EXPECT_EQ(gone, 1);
  EXPECT_FALSE(IsWindowVisible(other.Handle()));
}

TEST_F(TipflareWindow, TheMouseOverItHoldsIt) {
  window_.ShowNotice(SampleNotice(0));
  SlideIn(window_);
  ASSERT_EQ(window_.notice.State(), TSlideUpNotice::Phase::Showing);
  // The move reaches WM_MOUSEMOVE in HandleMessage, which tells the notice the mouse is over it
  // and holds it.
  MoveTo(window_.Handle(), At(20, 100));
  EXPECT_EQ(window_.notice.State(), TSlideUpNotice::Phase::Held);
  // Sent directly, so the test does not depend on the real pointer leaving.
  SendMessageW(window_.Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(window_.notice.State(), TSlideUpNotice::Phase::Showing);
  // Faded out, it is gone.
  for (int i = 0; i < 25; ++i) window_.notice.tmrcloseTimer();
  EXPECT_EQ(gone_, 1);
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
}

TEST_F(TipflareWindow, ALaterStartsPositionTakesThePlaceOfTheNotice) {
  std::vector<long long> asked;
  // Stands in for the program's handling: records the position, shows another question in place
  // and reports it taken.
  window_.OnPosition = [&](long long position) {
    asked.push_back(position);
    ReplyNotice next = SampleNotice(0);
    next.question.Title = L"Another question";
    window_.ShowNotice(next);
    return true;
  };
  window_.ShowNotice(SampleNotice(0));
  SlideIn(window_);
  // Three ticks start the fade, so the checks below show that a new notice brings the opacity back
  // to full.
  for (int i = 0; i < 3; ++i) window_.notice.tmrcloseTimer();  // fading
  auto send = [&](ULONG_PTR kind, const std::wstring& text) {
    // No terminator is sent: cbData is the character count times the width of wchar_t, and
    // HandleMessage requires a whole number of characters.
    COPYDATASTRUCT data{kind, static_cast<DWORD>(text.size() * sizeof(wchar_t)), const_cast<wchar_t*>(text.c_str())};
    return SendMessageW(window_.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  // "3" is 2 bytes, passes every check and parses to 3, and OnPosition returns true, so the answer
  // is TRUE.
  EXPECT_EQ(send(kTipflarePositionData, L"3"), TRUE);
  EXPECT_EQ(asked, std::vector<long long>{3});
  EXPECT_EQ(window_.lbltitle.Caption(), L"Another question");
  EXPECT_EQ(window_.notice.State(), TSlideUpNotice::Phase::Showing);
  EXPECT_EQ(window_.notice.Opacity(), 255);
  // Anything else is not taken.
  EXPECT_EQ(send(kTipflarePositionData, L"x1"), FALSE);
  // Ten digits are 20 bytes, over the limit of 9 characters.
  EXPECT_EQ(send(kTipflarePositionData, L"1234567890"), FALSE);
  // A different dwData is not a position.
  EXPECT_EQ(send(kTipflarePositionData + 1, L"3"), FALSE);
  EXPECT_EQ(asked.size(), 1u);
  // Once it has gone, the next start shows its own.
  window_.Dismiss();
  EXPECT_EQ(send(kTipflarePositionData, L"3"), FALSE);
}

TEST(TipflareScreenshots, InEnglishRussianAndChinese) {
  const struct {
    const wchar_t* language;
    const wchar_t* code;
    const wchar_t* title;
  } cases[] = {
      {L"English", L"en", L"The printer stops after one page"},
      {L"Russian", L"ru", L"\x041F\x0440\x0438\x043D\x0442\x0435\x0440 \x043E\x0441\x0442\x0430\x043D\x0430\x0432\x043B\x0438\x0432\x0430\x0435\x0442\x0441\x044F"},
      {L"Simplified Chinese", L"zh-CN", L"\x6253\x5370\x673A\x6253\x5370\x4E00\x9875\x540E\x505C\x6B62"},
  };
  for (const auto& c : cases) {
    UseLanguage(c.language);
    TFrmTipflare window(L"C:\\Program Files\\Orvel Mendkit\\", L"");
    // Replaces the default OnGone, which would post a quit message.
    window.OnGone = [] {};
    ReplyNotice notice = SampleNotice(2);
    notice.question.Title = c.title;
    window.ShowNotice(notice);
    SlideIn(window);
    PumpAwhile();
    const Bitmap32 picture = WindowPixels(window.Handle());
    // A window drawn blank would show only a few colours.
    EXPECT_GT(ColourCount(picture), 20u) << "a blank picture";
    EXPECT_TRUE(SaveScreenshot(picture, c.code, L"reply-notice"));
    // For the other languages the heading must differ from the default, which shows the language
    // file's text was applied.
    if (std::wstring(c.language) != L"English") EXPECT_NE(window.lblheading.Caption(), L"New replies to your question");
  }
  // Leaves no language file active for later tests.
  UseLanguage(L"");
}

}  // namespace
}  // namespace omk
