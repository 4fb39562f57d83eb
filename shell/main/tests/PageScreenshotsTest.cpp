// Pictures of every page of the real main window, in all nine languages and
// a few at 125 %, for review: build/screenshots/<language code>/<page>.png
// beside the staged program folder. Each picture is the window's own pixels as it painted them
// (read from its DC, so other windows cannot cover it). The checks catch a
// page that did not paint, a switch that left the previous page on screen,
// a language change that did not reach the page, and a page drawn in
// another face than its language's or without the glyphs of its text.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/Picture.h"
#include "assist/uLogin.h"
#include "assist/uMain.h"
#include "assist/uRegister.h"
#include "assist/uSubWin.h"
#include "controls/tests/TestForm.h"
#include "platform/win/Handles.h"
#include "platform/win/OpenAddress.h"
#include "forum/uNotice.h"
#include "forum/uRePass.h"
#include "forum/uSubmit.h"
#include "online/tests/RecordingNewsPage.h"
#include "online/uAbout.h"
#include "online/uLikeit.h"
#include "online/uNews.h"
#include "shell/main/MainOnline.h"
#include "shell/main/MainQuestionHost.h"
#include "shell/main/uAsk.h"
#include "shell/main/uComplete.h"
#include "shell/main/uFix.h"
#include "shell/main/uHome.h"
#include "shell/main/uMain.h"
#include "shell/main/uProblem.h"
#include "shell/main/tests/ShownMainWindow.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/Language.h"
#include "shell/win/TranslateForm.h"
#include "shell/win/UChooseLang.h"

namespace omk {
namespace {

using namespace omk::test;

std::wstring StageFolder() { return WinePath(OMK_STAGE_DIR_LINUX) + L"\\"; }

// build/screenshots, beside the staged program folder build/OrvelMendkit.
std::wstring ScreenshotFolder() {
  std::wstring stage = WinePath(OMK_STAGE_DIR_LINUX);
  return stage.substr(0, stage.find_last_of(L'\\') + 1) + L"screenshots\\";
}

// The window's pixels as it paints them now, opaque.
Bitmap32 CaptureWindow(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  GetWindowRect(hwnd, &r);
  TCanvas32 canvas;
  if (!canvas.SetSize(r.right - r.left, r.bottom - r.top)) return Bitmap32();
  HDC source = GetWindowDC(hwnd);
  if (!source) return Bitmap32();
  BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), source, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, source);
  Bitmap32 picture = canvas.Pixels();  // a copy into own memory
  picture.SetAlpha(255);               // GDI leaves the alpha channel undefined
  return picture;
}

// A window that opens over the main window (menu, message box), laid over
// the main window's picture where the screen shows it.
Bitmap32 CaptureOver(HWND main, HWND over) {
  Bitmap32 back = CaptureWindow(main);
  Bitmap32 front = CaptureWindow(over);
  RECT m{}, o{};
  GetWindowRect(main, &m);
  GetWindowRect(over, &o);
  const int left = std::min(m.left, o.left), top = std::min(m.top, o.top);
  Bitmap32 both(std::max(m.right, o.right) - left, std::max(m.bottom, o.bottom) - top, ArgbOf(255, 0, 0, 0));
  both.CopyFrom(back, {0, 0, back.Width(), back.Height()}, m.left - left, m.top - top);
  both.CopyFrom(front, {0, 0, front.Width(), front.Height()}, o.left - left, o.top - top);
  return both;
}

// How many different colours the picture holds (a blank or one-colour
// picture has one or two).
size_t ColourCount(const Bitmap32& picture) {
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y));
  return colours.size();
}

// Pixels that differ inside the rectangle.
int DifferingPixels(const Bitmap32& a, const Bitmap32& b, PixelRect r) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  return count;
}

struct Language {
  const wchar_t* name;  // the language file's base name
  const wchar_t* code;  // the folder of its pictures
};

const Language kLanguages[] = {{L"English", L"en"},
                               {L"German", L"de"},
                               {L"French", L"fr"},
                               {L"Spanish", L"es"},
                               {L"Italian", L"it"},
                               {L"Brazilian Portuguese", L"pt-BR"},
                               {L"Russian", L"ru"},
                               {L"Japanese", L"ja"},
                               {L"Simplified Chinese", L"zh-CN"}};

// The label is drawn in its language's face: the face the system gives for
// its font is the one the language file names (not a stand-in), and that face
// has a glyph for every character of the label's text.
void ExpectLanguageFace(const std::wstring& page, const TQuelLabel& label) {
  const std::string where = std::string(page.begin(), page.end()) + " " +
                            std::string(label.Name().begin(), label.Name().end());
  TCanvas32 canvas;
  ASSERT_TRUE(canvas.SetSize(1, 1));
  SelectedObject selected(canvas.Dc(), label.Font.Handle(96));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(canvas.Dc(), LF_FACESIZE, face);
  EXPECT_EQ(std::wstring(face), LangFontName()) << where;
  const std::wstring text = label.Caption();
  ASSERT_FALSE(text.empty()) << where;
  std::vector<WORD> glyphs(text.size());
  ASSERT_NE(GetGlyphIndicesW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS),
            GDI_ERROR);
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_NE(glyphs[i], 0xFFFF) << where << ": no glyph for U+" << std::hex << int(text[i]);
}

class PageScreenshots : public ShownMainWindow {
 protected:

  TFixObject* Issue(bool (*fits)(const TFixObject&)) {
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i)
      if (fits(*main_->FixHelper()->IssueAt(i))) return main_->FixHelper()->IssueAt(i);
    return nullptr;
  }
  TFixObject* IssueOfType(TIssueType type) {
    for (int i = 0; i < main_->FixHelper()->IssueCount(); ++i)
      if (main_->FixHelper()->IssueAt(i)->FixType == type) return main_->FixHelper()->IssueAt(i);
    return nullptr;
  }

  // Saves the picture as <code>\<page>.png and keeps it for the checks.
  void Keep(const Language& language, const std::wstring& page, const Bitmap32& picture) {
    ASSERT_FALSE(picture.Empty()) << "no picture of " << std::string(page.begin(), page.end());
    const std::wstring folder = ScreenshotFolder() + language.code + L"\\";
    CreateDirectoryW(ScreenshotFolder().c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_TRUE(SavePng(picture, folder + page + L".png"));
    shots_[language.code][page] = picture;
  }
  void KeepPage(const Language& language, const std::wstring& page) {
    ProcessMessages();
    Keep(language, page, CaptureWindow(main_->Handle()));
  }

  // Every page of the flow, in one language.
  void ShootPages(const Language& language) {
    main_->SwitchPage(pgHomeNo);
    main_->ChangeLanguage(language.name);
    ASSERT_EQ(main_->LanguageName, language.name);
    KeepPage(language, L"home");
    ExpectLanguageFace(L"main window", main_->lblhint);
    ExpectLanguageFace(L"home", static_cast<TFrmHome*>(main_->Page(pgHomeNo))->lblhint);

    main_->CurrentIssue = Issue([](const TFixObject& i) { return i.ImageCount == 3; });
    ASSERT_TRUE(main_->CurrentIssue);
    main_->SwitchPage(pgProblemNo);
    KeepPage(language, L"problem");
    ExpectLanguageFace(L"problem", static_cast<TFrmProblem*>(main_->Page(pgProblemNo))->lbldesc);
    auto& problem = *static_cast<TFrmProblem*>(main_->Page(pgProblemNo));
    RECT r = problem.lv.ItemRect(2);
    ClickAt(problem.lv.Handle(), At((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    KeepPage(language, L"problem-third-frame");

    main_->CurrentIssue = Issue([](const TFixObject& i) { return i.ImageCount == 1 && !i.ReadLink.empty(); });
    ASSERT_TRUE(main_->CurrentIssue);
    main_->SwitchPage(pgProblemNo);
    KeepPage(language, L"problem-tutorial-link");

    main_->SwitchPage(pgFixNo);
    KeepPage(language, L"fix");
    ExpectLanguageFace(L"fix", static_cast<TFrmFix*>(main_->Page(pgFixNo))->lbldesc);

    main_->CurrentIssue = IssueOfType(itLowerMem);
    TFrmOMKMain::MemoryFreedKB = 1536;
    main_->SwitchPage(pgAskNo);
    KeepPage(language, L"question-memory");

    main_->CurrentIssue = IssueOfType(itIELinkError);
    main_->SwitchPage(pgAskNo);
    KeepPage(language, L"question-verify");

    main_->CurrentIssue = nullptr;
    main_->SwitchPage(pgAskNo);
    KeepPage(language, L"question");
    ExpectLanguageFace(L"question", static_cast<TFrmAsk*>(main_->Page(pgAskNo))->lblhint);

    main_->SwitchPage(pgCompleteNo);
    KeepPage(language, L"complete");
    ExpectLanguageFace(L"complete", static_cast<TFrmComplete*>(main_->Page(pgCompleteNo))->lblhint);

    // The question form with a screenshot and a question typed, the
    // submitted page, and the form's two dialogs over the main window.
    main_->SwitchPage(pgSubmitNo);
    auto& form = *static_cast<TFrmSubmit*>(main_->Page(pgSubmitNo));
    Bitmap32 region(320, 200, ArgbOf(255, 30, 90, 160));
    region.FillRect({40, 30, 200, 120}, ArgbOf(255, 250, 250, 250));
    form.SetScreenshot(region);
    form.DisplayName = L"desktop.png";
    form.edtuser.SetText(L"ann_b");
    form.edtemail.SetText(L"ann@example.org");
    form.edttitle.SetText(L"No sound after the update");
    form.mmo1.SetText(L"Since yesterday's update the speakers stay silent.\r\nThe volume mixer shows no device.");
    KeepPage(language, L"question-form");
    form.RemoveScreenshot();
    main_->Questions->AddQuestion(L"No sound after the update", 4711);
    main_->SwitchPage(pgSubmittedNo);
    KeepPage(language, L"submitted");
    MainQuestionHost host(*main_);
    auto keepDialog = [&](TQuestionDialog& dialog, const wchar_t* page) {
      dialog.OnShown = [&, page](TQuestionDialog& shown) {
        ProcessMessages();
        Keep(language, page, CaptureOver(main_->Handle(), shown.Handle()));
        PostMessageW(shown.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
      };
      dialog.Execute();
    };
    TFrmNotice notice(host, main_->Questions->Items().back()->TipUrl, L"ann_b", L"K4B7Q1");
    keepDialog(notice, L"notice");
    TFrmRePass again(host, L"ann_b");
    again.edtpwd.SetText(L"secret");
    keepDialog(again, L"password-again");

    // The system menu, open under its caption button.
    main_->SwitchPage(pgHomeNo);
    bool shot = false;
    main_->pmsys.OnIdle = [&] {
      if (shot) return;
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (!menu || !IsWindowVisible(menu)) return;
      shot = true;
      Keep(language, L"system-menu", CaptureOver(main_->Handle(), menu));
      EndMenu();
    };
    main_->fxfrm1.OnMenuClick();
    main_->pmsys.OnIdle = nullptr;
    EXPECT_TRUE(shot) << "the system menu did not open";

    // The confirmation box over the problem page.
    main_->CurrentIssue = IssueOfType(itICONError);
    main_->SwitchPage(pgProblemNo);
    ProcessMessages();
    main_->msgdlg.OnShown = [&](TForm& box) {
      ProcessMessages();
      Keep(language, L"confirm-box", CaptureOver(main_->Handle(), box.Handle()));
      PostMessageW(box.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    main_->ConfirmAndFix();
    main_->msgdlg.OnShown = nullptr;
    main_->SwitchPage(pgHomeNo);
  }

  std::map<std::wstring, std::map<std::wstring, Bitmap32>> shots_;
};

TEST_F(PageScreenshots, EveryPageInEveryLanguage) {
  for (const Language& language : kLanguages) {
    ShootPages(language);
    if (HasFatalFailure()) return;
  }

  RECT client{};
  GetClientRect(main_->Handle(), &client);
  for (const auto& [code, pages] : shots_) {
    const std::string lang(code.begin(), code.end());
    EXPECT_EQ(pages.size(), 15u) << lang;
    for (const auto& [page, picture] : pages) {
      const std::string name = lang + "/" + std::string(page.begin(), page.end());
      EXPECT_GT(ColourCount(picture), 64u) << name << " looks blank";
    }
    // Each step of the flow shows something else in the work panel.
    const PixelRect work{3, 70, 872, 529};
    for (auto a = pages.begin(); a != pages.end(); ++a) {
      for (auto b = std::next(a); b != pages.end(); ++b) {
        if (a->second.Width() != client.right || b->second.Width() != client.right) continue;  // composed pictures
        EXPECT_GT(DifferingPixels(a->second, b->second, work), 100)
            << lang << ": " << std::string(a->first.begin(), a->first.end()) << " and "
            << std::string(b->first.begin(), b->first.end()) << " look alike";
      }
    }
  }
  // Every page in another language shows other text.
  for (const auto& [page, english] : shots_[L"en"]) {
    for (const Language& language : kLanguages) {
      if (language.code == std::wstring(L"en")) continue;
      const Bitmap32& other = shots_[language.code][page];
      if (other.Width() != english.Width() || other.Height() != english.Height()) continue;  // composed pictures
      EXPECT_GT(DifferingPixels(english, other, {0, 0, english.Width(), english.Height()}), 200)
          << std::string(language.code, language.code + wcslen(language.code)) << " "
          << std::string(page.begin(), page.end()) << " looks like the English page";
    }
  }
}

// The same window at 125 % (120 DPI), as on many laptops: everything is
// scaled in one place, so the picture is a quarter larger and shows the same
// page. (The window is moved into the corner: the virtual screen is
// 1280 x 1024, and a window's part outside the screen has no pixels.)
TEST_F(PageScreenshots, AtOneHundredTwentyFivePercent) {
  const Language english{L"English", L"en-125"};
  const Bitmap32 at96 = CaptureWindow(main_->Handle());
  SetWindowPos(main_->Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  main_->ApplyDpi(120);
  ProcessMessages();
  KeepPage(english, L"home");
  main_->CurrentIssue = Issue([](const TFixObject& i) { return i.ImageCount == 3; });
  ASSERT_TRUE(main_->CurrentIssue);
  main_->SwitchPage(pgProblemNo);
  KeepPage(english, L"problem");
  main_->CurrentIssue = IssueOfType(itLowerMem);
  TFrmOMKMain::MemoryFreedKB = 1536;
  main_->SwitchPage(pgAskNo);
  KeepPage(english, L"question-memory");
  for (const auto& [page, picture] : shots_[english.code]) {
    EXPECT_EQ(picture.Width(), ScaleToDpi(at96.Width(), 120)) << std::string(page.begin(), page.end());
    EXPECT_EQ(picture.Height(), ScaleToDpi(at96.Height(), 120)) << std::string(page.begin(), page.end());
    EXPECT_GT(ColourCount(picture), 64u);
  }
  main_->ApplyDpi(96);
}

// The online extras: the About box and the Like It window over the main
// window and the news window in every language, and the home page with an
// advertisement of each kind of layout that draws a title.
TEST_F(PageScreenshots, OnlineWindowsInEveryLanguage) {
  for (const Language& language : kLanguages) {
    main_->ChangeLanguage(language.name);
    main_->Online().OnAboutShown = [&](TFrmAbout& shown) {
      ProcessMessages();
      Keep(language, L"about", CaptureOver(main_->Handle(), shown.Handle()));
      ExpectLanguageFace(L"about", shown.lblthanks);
      shown.Close();
    };
    main_->Online().ShowAbout();
    main_->Online().OnLikeitShown = [&](TFrmLikeit& shown) {
      ProcessMessages();
      Keep(language, L"like-it", CaptureOver(main_->Handle(), shown.Handle()));
      ExpectLanguageFace(L"like it", shown.lblinfo);
      shown.Close();
    };
    main_->Online().ShowLikeit();
    TFrmNews news(main_->Handle(), std::make_unique<RecordingNewsPage>());
    news.ShowNews(L"http://n.example.test/", 0, 0, LanguageFont(), Translate(L"Message", L"Newsletter", L""));
    news.DocumentComplete();
    for (int i = 0; i < 100 && news.tmrslide.Enabled(); ++i) news.tmrslide.Tick();
    ProcessMessages();
    Keep(language, L"news", CaptureWindow(news.Handle()));
    if (HasFatalFailure()) return;
  }
  for (const auto& [code, pages] : shots_) {
    EXPECT_EQ(pages.size(), 3u);
    for (const auto& [page, picture] : pages)
      EXPECT_GT(ColourCount(picture), 64u) << std::string(code.begin(), code.end()) << "/"
                                          << std::string(page.begin(), page.end()) << " looks blank";
  }

  main_->ChangeLanguage(L"English");
  main_->SwitchPage(pgHomeNo);
  auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
  KeepPage(kLanguages[0], L"home-without-advertisement");
  const Bitmap32 without = shots_[L"en"][L"home-without-advertisement"];
  Bitmap32 picture(64, 64, 0);
  for (int y = 0; y < 64; ++y) picture.FillRect({0, y, 64, y + 1}, ArgbOf(255, 42, uint8_t(127 + y), 212));
  for (auto [layout, page] : {std::pair{alPictureLeft, L"home-advertisement"}, {alTitleAbove, L"home-advertisement-title-above"},
                              {alTitleOnly, L"home-advertisement-title"}}) {
    TagOrvelAdInfo item;
    item.align = layout;
    item.title = L"Keep your PC clean";
    item.link = L"http://www.orvelsoft.example/sweepsuite.html";
    item.fontname = L"Tahoma";
    item.fontsize = 9;
    item.fontcolor = 0x855922;
    item.fontcolorover = 0x006CFE;
    item.right = 200;
    item.bottom = 100;
    item.picture = picture;
    home.imgad.ShowItem(item);
    KeepPage(kLanguages[0], page);
    // Only the advertisement's box changed: 4 + 660 + 3 and 355 + 70 in the window.
    const Bitmap32& with = shots_[L"en"][page];
    const PixelRect box{667, 425, 867, 525};
    EXPECT_GT(DifferingPixels(without, with, box), 200) << "no advertisement drawn";
    EXPECT_EQ(DifferingPixels(without, with, {3, 70, 660, 529}), 0) << "drawn outside its box";
  }
}

TEST(PageScreenshotsLanguageWindow, TheFirstStartChoice) {
  TFrmLang window(StageFolder());
  window.Show();
  ProcessMessages();
  Bitmap32 picture = CaptureWindow(window.Handle());
  ASSERT_FALSE(picture.Empty());
  CreateDirectoryW(ScreenshotFolder().c_str(), nullptr);
  EXPECT_TRUE(SavePng(picture, ScreenshotFolder() + L"language-window.png"));
  EXPECT_GT(ColourCount(picture), 16u) << "the language window looks blank";
  window.Hide();
}

// Aidmate's windows (they speak English only): the main window, the sign-in
// and registration dialogs over it and the topic window. The browser control
// under Wine shows no page; every navigation is stopped before it starts.
TEST(PageScreenshotsAidmate, MainSignInRegistrationAndTopicWindows) {
  ComInit com;
  TempFolder program(L"omk_aidmate_shots");
  const std::wstring nowhere = L"http://127.0.0.1:" + std::to_wstring(UnusedPort());
  TAidmateSetup setup;
  setup.ProgramFolder = program.Path();
  setup.InterfaceHost = nowhere + L"/assist/";
  setup.Site = nowhere + L"/ask/";
  auto stop = [](const std::wstring&, bool& cancel) { cancel = true; };
  TfrmOrvelAidmateMain main(setup);
  main.browser.OnBeforeNavigate = stop;
  main.Show();
  ProcessMessages();
  TFrmLogin login(setup.InterfaceHost);
  TFrmReg registration(setup.InterfaceHost);
  TFrmSubWeb topic(main);
  topic.browser.OnBeforeNavigate = stop;
  struct Shot {
    TForm* window;
    const wchar_t* file;
  };
  const Shot shots[] = {{&main, L"aidmate-main.png"},
                        {&login, L"aidmate-login.png"},
                        {&registration, L"aidmate-register.png"},
                        {&topic, L"aidmate-topic.png"}};
  CreateDirectoryW(ScreenshotFolder().c_str(), nullptr);
  for (const Shot& shot : shots) {
    if (shot.window != &main) shot.window->CenterOn(main.Handle());
    shot.window->Show();
    ProcessMessages();
    Bitmap32 picture = CaptureWindow(shot.window->Handle());
    ASSERT_FALSE(picture.Empty()) << std::string(shot.file, shot.file + wcslen(shot.file));
    EXPECT_TRUE(SavePng(picture, ScreenshotFolder() + shot.file));
    EXPECT_GT(ColourCount(picture), 16u) << "looks blank: " << std::string(shot.file, shot.file + wcslen(shot.file));
    if (shot.window != &main) shot.window->Hide();
  }
}

}  // namespace
}  // namespace omk
