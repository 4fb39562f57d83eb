// The My questions window of the real main window, opened with its button and
// driven with real mouse and keyboard messages: its rows in the order of
// Tip.ini with the assistance entry of a scripted server at the end, what a
// row shows, the hover of a title, opening (the assistance entry with its
// token), removing through the context menu until Tip.ini is written at exit,
// the empty list, and pictures for review (its texts are in TextFitTest).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "controls/Canvas32.h"
#include "controls/Picture.h"
#include "controls/tests/TestForm.h"
#include "forum/uTips.h"
#include "platform/win/OpenAddress.h"
#include "platform/win/Secrets.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/tests/WindowPicture.h"
#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using test::LocalHttpServer;
using test::TestInstall;

std::string Narrow(const std::wstring& text) {
  std::string out;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string Utf16Bytes(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  return bytes;
}

// Pixels inside r (list pixels) within a small distance of colour.
int PixelsNear(const Bitmap32& picture, RECT r, COLORREF colour) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = picture.Pixel(x, y);
      const int d = abs(int((p >> 16) & 0xFF) - GetRValue(colour)) + abs(int((p >> 8) & 0xFF) - GetGValue(colour)) +
                    abs(int(p & 0xFF) - GetBValue(colour));
      count += d < 40 ? 1 : 0;
    }
  return count;
}

class MyQuestionsWindow : public testing::Test {
 protected:
  MyQuestionsWindow() : install_(server_.Url("/")) {
    SetShellOpenCallForTest([this](HWND, const std::wstring& file, const std::wstring&) {
      opened_.push_back(file);
      return true;
    });
  }
  void TearDown() override {
    main_.reset();
    SetActiveLanguageFile(L"");
    SetShellOpenCallForTest({});
  }
  // Two forum questions, the first with a best answer, and a sign-in whose
  // message query brings two messages: the assistance entry.
  void WriteQuestionsAndMessages() {
    const std::wstring date = FormatUserShortDate(46000);
    install_.WriteData(
        L"Tip.ini",
        Utf16Bytes(L"[TipList]\r\nTipCount=2\r\n"
                   L"[Tip0]\r\nID=11\r\nTitle=Printer stops after one page\r\nDate=" + date +
                   L"\r\nReplayNum=2\r\nHaveAnswer=1\r\nTipUrl=http://forum.example/index.php?/topic/11-\r\n"
                   L"[Tip1]\r\nID=12\r\nTitle=\u6253\u5370\u673a\u4e0d\u5de5\u4f5c\r\nDate=" + date +
                   L"\r\nReplayNum=0\r\nHaveAnswer=0\r\nTipUrl=http://forum.example/index.php?/topic/12-\r\n"));
    const std::string site = Narrow(server_.Url("/ask/"));
    auto message = [&](const std::string& title, int id) {
      return "{\"topic_title\":\"" + title + "\",\"topic_url\":\"" + site + "?topic=" + std::to_string(id) +
             "\",\"topic_create_date\":\"2026-09-28 10:20:30\",\"topic_id\":" + std::to_string(id) + "}";
    };
    server_.SetOkReply("{\"code\":1,\"meg\":[" + message("First", 21) + "," + message("Two messages wait", 22) + "]}");
    std::wstring stored;
    ASSERT_TRUE(ProtectSecret(L"tok-77", stored));
    install_.Program().Write(L"assist.ini", "[Assist]\r\nUserToken=" + Narrow(stored) + "\r\n");
  }
  void Start() {
    main_ = std::make_unique<TFrmOMKMain>(install_.Start());
    main_->Show();
    ASSERT_TRUE(test::PumpUntil([this] { return !main_->AssistQueryRunning(); }));
  }
  // Opens the window with the "My question" button and runs check in it;
  // the window closes after it, with Esc as a user would.
  void WithWindow(const std::function<void(TFrmTip&)>& check) {
    bool shown = false;
    main_->OnQuestionListShown = [&](TFrmTip& window) {
      shown = true;
      SetForegroundWindow(window.Handle());
      ProcessMessages();
      check(window);
      PostMessageW(window.lv.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    test::ClickAt(main_->btntip.Parent()->Handle(), test::CentreOf(main_->btntip));
    main_->OnQuestionListShown = nullptr;
    EXPECT_TRUE(shown) << "the My questions window did not open";
    EXPECT_TRUE(IsWindowEnabled(main_->Handle())) << "the window closed and gave the main window back";
  }
  static Bitmap32 ListPixels(TFrmTip& window) { return test::WindowPixels(window.lv.Handle(), false); }
  static LPARAM CentreOfTitle(const TTipItem& item) {
    return test::At((item.TitleRect.left + item.TitleRect.right) / 2, (item.TitleRect.top + item.TitleRect.bottom) / 2);
  }

  ComInit com_;
  LocalHttpServer server_;
  TestInstall install_;
  std::unique_ptr<TFrmOMKMain> main_;
  std::vector<std::wstring> opened_;
};

TEST_F(MyQuestionsWindow, RowsInTheOrderOfTheListWithTheirTitleDateRepliesAndAnswerMark) {
  ASSERT_TRUE(server_.Listening());
  WriteQuestionsAndMessages();
  Start();
  ASSERT_EQ(main_->Questions->Items().size(), 3u);
  WithWindow([&](TFrmTip& window) {
    ASSERT_EQ(window.lv.Count(), 3);
    EXPECT_EQ(window.RowRecord(0)->ID, 11);
    EXPECT_EQ(window.RowRecord(1)->ID, 12);
    EXPECT_EQ(window.RowRecord(2)->ID, 22) << "the assistance entry, last";
    const Bitmap32 list = ListPixels(window);
    const int w = window.lv.ClientPixelSize().cx;
    // The title in its blue, bold, in the band 6..30 of the row, after the
    // answer mark where there is one.
    EXPECT_GT(PixelsNear(list, {32, 6, 400, 30}, RGB(34, 89, 133)), 60);
    EXPECT_GT(PixelsNear(list, {10, 6, 30, 26}, RGB(49, 140, 60)), 100) << "the answer mark";
    EXPECT_EQ(PixelsNear(list, {10, 66, 30, 86}, RGB(49, 140, 60)), 0) << "no mark without a best answer";
    EXPECT_GT(PixelsNear(list, {10, 126, 400, 150}, RGB(34, 89, 133)), 30) << "a title without a mark at the left";
    // The date under the title, grey.
    EXPECT_GT(PixelsNear(list, {10, 30, 200, 60}, RGB(85, 85, 85)), 30);
    // The replies at the right: dark for a question, green for the messages waiting.
    EXPECT_GT(PixelsNear(list, {400, 0, w - 9, 60}, RGB(56, 56, 56)), 20);
    EXPECT_EQ(PixelsNear(list, {400, 0, w - 9, 60}, RGB(122, 168, 0)), 0);
    EXPECT_GT(PixelsNear(list, {400, 120, w - 9, 180}, RGB(122, 168, 0)), 20);
    // Screen readers hear each row whole and the list by the window's name.
    EXPECT_EQ(window.lv.AccessibleSelf().name, L"My Question");
    const std::wstring first = window.lv.AccessibleChild(0).name;
    EXPECT_EQ(first.find(L"Printer stops after one page, "), 0u) << Narrow(first);
    EXPECT_NE(first.find(L"2 Replies, Best answer"), std::wstring::npos) << Narrow(first);
    EXPECT_NE(window.lv.AccessibleChild(2).name.find(L"Two messages wait"), std::wstring::npos);
    EXPECT_NE(window.lv.AccessibleChild(2).name.find(L"2 Replies"), std::wstring::npos);
  });
}

TEST_F(MyQuestionsWindow, TheHoveredTitleOpensItsQuestionAndTheAssistanceEntryWithItsToken) {
  ASSERT_TRUE(server_.Listening());
  WriteQuestionsAndMessages();
  Start();
  WithWindow([&](TFrmTip& window) {
    HWND lv = window.lv.Handle();
    const Bitmap32 before = ListPixels(window);
    // Over the second title: hovered, the hand, the title underlined.
    test::MoveTo(lv, CentreOfTitle(*window.RowRecord(1)));
    EXPECT_EQ(window.HoverRow(), 1);
    SendMessageW(lv, WM_SETCURSOR, reinterpret_cast<WPARAM>(lv), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    const Bitmap32 hovered = ListPixels(window);
    const TipRect t = window.RowRecord(1)->TitleRect;
    EXPECT_GT(PixelsNear(hovered, {t.left, t.top, t.right, t.bottom}, RGB(34, 89, 133)),
              PixelsNear(before, {t.left, t.top, t.right, t.bottom}, RGB(34, 89, 133)) + 10)
        << "the hovered title is underlined";
    EXPECT_EQ(PixelsNear(hovered, {0, 0, 400, 60}, RGB(34, 89, 133)), PixelsNear(before, {0, 0, 400, 60}, RGB(34, 89, 133)))
        << "the other titles are not";
    // Elsewhere on the row: no hover, the arrow, and a click opens nothing.
    test::MoveTo(lv, test::At(500, 60 + 45));
    EXPECT_EQ(window.HoverRow(), -1);
    SendMessageW(lv, WM_SETCURSOR, reinterpret_cast<WPARAM>(lv), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    test::ClickAt(lv, test::At(500, 60 + 45));
    EXPECT_TRUE(opened_.empty());
    // Pressed on one title and released on another: nothing.
    test::Press(lv, CentreOfTitle(*window.RowRecord(0)));
    test::MoveTo(lv, CentreOfTitle(*window.RowRecord(1)));
    test::Release(lv, CentreOfTitle(*window.RowRecord(1)));
    EXPECT_TRUE(opened_.empty());
    // A click on a title opens its page; the assistance entry's with the token.
    test::ClickAt(lv, CentreOfTitle(*window.RowRecord(0)));
    test::ClickAt(lv, CentreOfTitle(*window.RowRecord(2)));
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0], L"http://forum.example/index.php?/topic/11-");
    EXPECT_EQ(opened_[1], server_.Url("/ask/?topic=22") + L"&token=tok-77");
    // Leaving the list ends the hover.
    SendMessageW(lv, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(window.HoverRow(), -1);
    // By keyboard: the arrows choose a row, Enter opens it.
    SetFocus(lv);
    for (WORD key : {VK_DOWN, VK_DOWN, VK_UP}) {
      test::TapKey(key);
    }
    EXPECT_EQ(window.lv.ItemIndex(), 1);
    test::TapKey(VK_RETURN);
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[2], L"http://forum.example/index.php?/topic/12-");
    EXPECT_TRUE(IsWindowVisible(window.Handle())) << "Enter did not close the window";
  });
  // The token never reaches Tip.ini.
  main_.reset();
  EXPECT_EQ(install_.DataText(L"Tip.ini").find(L"tok-77"), std::wstring::npos);
}

TEST_F(MyQuestionsWindow, TheKeyboardReachesTheListAndTheCloseButtonAndEscCloses) {
  ASSERT_TRUE(server_.Listening());
  WriteQuestionsAndMessages();
  Start();
  bool closed = false;
  main_->OnQuestionListShown = [&](TFrmTip& window) {
    SetForegroundWindow(window.Handle());
    ProcessMessages();
    EXPECT_EQ(GetFocus(), window.lv.Handle()) << "the list has the keyboard when the window opens";
    test::TapKey(VK_TAB);
    EXPECT_EQ(window.FocusedControl(), &window.fxfrm1.btnclose);
    test::TapKey(VK_TAB);
    EXPECT_EQ(GetFocus(), window.lv.Handle());
    test::TapKey(VK_ESCAPE);
    closed = !IsWindowVisible(window.Handle()) || window.ModalResult != mrNone;
    if (!closed) window.Close();
  };
  test::ClickAt(main_->btntip.Parent()->Handle(), test::CentreOf(main_->btntip));
  main_->OnQuestionListShown = nullptr;
  EXPECT_TRUE(closed) << "Esc closes the window";
}

TEST_F(MyQuestionsWindow, TheMenuRemovesAQuestionAndTipIniNoLongerHoldsItAfterExit) {
  ASSERT_TRUE(server_.Listening());
  WriteQuestionsAndMessages();
  Start();
  WithWindow([&](TFrmTip& window) {
    HWND lv = window.lv.Handle();
    // Under the rows: the menu's item is disabled, nothing is removed.
    bool enabled = true;
    window.pmtip.OnIdle = [&] {
      if (TMenuItem* item = window.pmtip.Items.Find(L"pmDelTip")) enabled = item->Enabled;
      EndMenu();
    };
    SendMessageW(lv, WM_RBUTTONDOWN, MK_RBUTTON, test::At(300, 300));
    SendMessageW(lv, WM_RBUTTONUP, 0, test::At(300, 300));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(window.lv.Count(), 3);
    // On the second row: "Remove topic", chosen with the keyboard in the open menu.
    std::wstring caption;
    bool chosen = false;
    window.pmtip.OnIdle = [&] {
      if (chosen) return;
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (!menu || !IsWindowVisible(menu)) return;
      chosen = true;
      caption = window.pmtip.Items.Find(L"pmDelTip")->Caption;
      enabled = window.pmtip.Items.Find(L"pmDelTip")->Enabled;
      test::SendKeyInput(VK_DOWN);
      test::SendKeyInput(VK_RETURN);
    };
    SendMessageW(lv, WM_RBUTTONDOWN, MK_RBUTTON, test::At(300, 60 + 30));
    SendMessageW(lv, WM_RBUTTONUP, 0, test::At(300, 60 + 30));
    EXPECT_TRUE(chosen) << "the menu did not open";
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, L"Remove topic");
    ASSERT_EQ(window.lv.Count(), 2);
    EXPECT_EQ(window.RowRecord(1)->ID, 22);
    ASSERT_EQ(main_->Questions->Items().size(), 2u);
    EXPECT_EQ(main_->Questions->Items()[0]->ID, 11);
    // The context menu key opens the menu for the selected row.
    chosen = false;
    SetFocus(lv);
    test::TapKey(VK_DOWN);
    ASSERT_EQ(window.lv.ItemIndex(), 0);
    test::TapKey(VK_APPS);
    EXPECT_TRUE(chosen) << "the context menu key opened no menu";
    EXPECT_EQ(window.lv.Count(), 1);
    window.pmtip.OnIdle = nullptr;
  });
  EXPECT_EQ(main_->Questions->Items().size(), 1u);
  // The file changes when the program ends.
  EXPECT_NE(install_.DataText(L"Tip.ini").find(L"Title=Printer stops after one page"), std::wstring::npos);
  main_.reset();
  const std::wstring saved = install_.DataText(L"Tip.ini");
  EXPECT_NE(saved.find(L"TipCount=1"), std::wstring::npos) << Narrow(saved);
  EXPECT_EQ(saved.find(L"Title=Printer stops after one page"), std::wstring::npos);
  EXPECT_EQ(saved.find(L"Title=\u6253\u5370\u673a"), std::wstring::npos);
  EXPECT_NE(saved.find(L"Title=Two messages wait"), std::wstring::npos);
}

TEST_F(MyQuestionsWindow, AnEmptyListShowsItsPictureAndText) {
  Start();
  ASSERT_TRUE(main_->Questions->Items().empty());
  WithWindow([&](TFrmTip& window) {
    EXPECT_EQ(window.lv.Count(), 0);
    const Bitmap32 list = ListPixels(window);
    const SIZE size = window.lv.ClientPixelSize();
    // The picture, centred and 20 above the middle: the bubble's border
    // spans columns 14 to 105 of its 120 and rows 6 to 67 of its 96.
    const int top = (size.cy - window.EmptyPicture.Height()) / 2 - 20;
    const int bottom = top + window.EmptyPicture.Height();
    int left = size.cx, right = -1, upper = size.cy;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (PixelsNear(list, {x, y, x + 1, y + 1}, RGB(180, 212, 242))) {
          left = std::min(left, x);
          right = std::max(right, x);
          upper = std::min(upper, y);
        }
    const int pictureLeft = (size.cx - window.EmptyPicture.Width()) / 2;
    EXPECT_NEAR(left, pictureLeft + 14, 1);
    EXPECT_NEAR(right, pictureLeft + 105, 1);
    EXPECT_NEAR(upper, top + 6, 1);
    // The text in the band under it.
    EXPECT_GT(PixelsNear(list, {0, bottom + 6, size.cx, bottom + 36}, RGB(56, 56, 56)), 100);
    EXPECT_EQ(PixelsNear(list, {0, bottom + 36, size.cx, size.cy}, RGB(56, 56, 56)), 0);
    // Right-clicked, the menu's item stays disabled.
    bool enabled = true;
    window.pmtip.OnIdle = [&] {
      enabled = window.pmtip.Items.Find(L"pmDelTip")->Enabled;
      EndMenu();
    };
    SendMessageW(window.lv.Handle(), WM_RBUTTONUP, 0, test::At(300, 100));
    EXPECT_FALSE(enabled);
  });
}

// Pictures of the window for review, with questions and empty, in every
// language: build/screenshots/<language>/my-questions(-empty).png.
TEST_F(MyQuestionsWindow, Screenshots) {
  ASSERT_TRUE(server_.Listening());
  WriteQuestionsAndMessages();
  Start();
  const std::pair<const wchar_t*, const wchar_t*> languages[] = {
      {L"English", L"en"},  {L"German", L"de"},  {L"French", L"fr"},   {L"Spanish", L"es"},
      {L"Italian", L"it"},  {L"Brazilian Portuguese", L"pt-BR"},      {L"Russian", L"ru"},
      {L"Japanese", L"ja"}, {L"Simplified Chinese", L"zh-CN"}};
  for (auto [language, code] : languages) {
    main_->ChangeLanguage(language);
    std::vector<std::unique_ptr<TTipItem>> kept;
    for (bool empty : {false, true}) {
      if (empty) {
        for (auto& item : main_->Questions->Items()) kept.push_back(std::move(item));
        main_->Questions->Items().clear();
      }
      WithWindow([&](TFrmTip& window) {
        if (!empty) test::MoveTo(window.lv.Handle(), CentreOfTitle(*window.RowRecord(1)));
        ProcessMessages();
        const Bitmap32 picture = test::OverWindow(main_->Handle(), window.Handle());
        EXPECT_GT(test::ColourCount(picture), 64u);
        EXPECT_TRUE(test::SaveScreenshot(picture, code, empty ? L"my-questions-empty" : L"my-questions"));
      });
    }
    for (auto& item : kept) main_->Questions->Items().push_back(std::move(item));
  }
}

}  // namespace
}  // namespace omk
