// What the user sees of the main window, read back from its painted pixels:
// white captions on dark bands, the large answer buttons, the maker's logo
// on the white header, and "My question" in full in every language.
#include <winsock2.h>  // before windows.h: the test install brings a local server
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/Canvas32.h"
#include "controls/tests/TestForm.h"
#include "platform/win/OpenAddress.h"
#include "shell/main/ProgramIcon.h"
#include "shell/main/uAsk.h"
#include "shell/main/uFix.h"
#include "shell/main/uHome.h"
#include "shell/main/uMain.h"
#include "shell/main/uProblem.h"
#include "shell/main/tests/ShownMainWindow.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

using namespace omk::test;

// The window's client pixels as painted now (the main window has no border).
Bitmap32 Painted(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  GetClientRect(hwnd, &r);
  TCanvas32 canvas;
  if (!canvas.SetSize(r.right, r.bottom)) return Bitmap32();
  HDC source = GetDC(hwnd);
  BitBlt(canvas.Dc(), 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, source);
  Bitmap32 picture = canvas.Pixels();
  picture.SetAlpha(255);
  return picture;
}

int Luminance(uint32_t c) { return (299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000; }

struct Tally {
  int dark = 0, bright = 0, total = 0;
};
// Pixels of the rectangle darker than 110 and brighter than 230.
Tally Count(const Bitmap32& b, PixelRect r) {
  Tally t;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const int l = Luminance(b.Pixel(x, y));
      t.dark += l < 110;
      t.bright += l > 230;
      ++t.total;
    }
  return t;
}

// Where a control of a page lies in the main window's client area.
PixelRect InMain(const TFrmOMKMain& main, const TControl& c) {
  RECT r = c.PixelBounds();
  MapWindowPoints(c.Parent()->Handle(), main.Handle(), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

class PageLook : public ShownMainWindow {};

TEST_F(PageLook, ProblemPageCaptionsAreWhiteOnDarkBands) {
  main_->CurrentIssue = main_->FixHelper()->IssueAt(0);
  main_->SwitchPage(pgProblemNo);
  ProcessMessages();
  auto& page = *static_cast<TFrmProblem*>(main_->Page(pgProblemNo));
  const Bitmap32 shot = Painted(main_->Handle());
  for (TQuelLabel* label : {&page.lblhint, &page.lblhelp}) {
    const PixelRect r = InMain(*main_, *label);
    const Tally t = Count(shot, r);
    const std::string name(label->Name().begin(), label->Name().end());
    EXPECT_GT(t.dark, t.total * 2 / 3) << name << ": the band behind the caption is not dark";
    EXPECT_GT(t.bright, 40) << name << ": no white text to be seen";
    // the sign left of the caption, on the band
    const Tally sign = Count(shot, {r.left - 22, r.top, r.left - 2, r.bottom});
    EXPECT_GT(sign.bright, 40) << name << ": no sign left of the caption";
  }
  // The description below the band is dark text on a light ground.
  const Tally desc = Count(shot, InMain(*main_, page.lbldesc));
  EXPECT_GT(desc.bright, desc.total * 2 / 3);
}

TEST_F(PageLook, AnswerButtonsFillTheirPlaceWithASignAboveTheCaption) {
  main_->SwitchPage(pgAskNo);
  ProcessMessages();
  auto& page = *static_cast<TFrmAsk*>(main_->Page(pgAskNo));
  const Bitmap32 shot = Painted(main_->Handle());
  const uint32_t background = shot.Pixel(InMain(*main_, page.btnyes).left - 10, InMain(*main_, page.btnyes).top + 40);
  struct Case {
    TQuelButton* button;
    bool green;  // the sign of "Yes" is green, that of "No" red
  };
  for (const Case& c : {Case{&page.btnyes, true}, Case{&page.btnno, false}}) {
    const PixelRect r = InMain(*main_, *c.button);
    const std::string name(c.button->Name().begin(), c.button->Name().end());
    ASSERT_EQ(r.Width(), 180) << name;
    ASSERT_EQ(r.Height(), 97) << name;
    for (TQuelUIBtnStatus s : {bsNormal, bsOver, bsDown, bsDisable}) {
      EXPECT_EQ(c.button->StatePicture(s).Width(), 180) << name << " state " << s;
      EXPECT_EQ(c.button->StatePicture(s).Height(), 97) << name << " state " << s;
    }
    // The card's border runs along the top and bottom rows of its place.
    for (int y : {r.top, r.bottom - 1}) EXPECT_NE(shot.Pixel(r.left + 90, y), background) << name << " row " << y;
    // The sign sits in the upper half, the caption below it.
    int signPixels = 0;
    for (int y = r.top; y < r.top + 50; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t p = shot.Pixel(x, y);
        const int red = (p >> 16) & 255, green = (p >> 8) & 255;
        signPixels += c.green ? green > red + 40 : red > green + 80;
      }
    EXPECT_GT(signPixels, 500) << name;
    const RECT caption = c.button->CaptionRect();
    EXPECT_GT(caption.top, 50) << name << ": the caption is not below the sign";
  }
}

TEST_F(PageLook, FixPageAnimatesNineFramesAtItsFullSize) {
  main_->SwitchPage(pgFixNo);
  ProcessMessages();
  auto& page = *static_cast<TFrmFix*>(main_->Page(pgFixNo));
  ASSERT_EQ(page.il1.Count(), 9);
  // Every frame shows the mark and its ring of dots, reaching out to the edges.
  for (int i = 0; i < 9; ++i) {
    const Bitmap32& frame = page.il1.Picture(i);
    int opaque = 0;
    PixelRect inked{frame.Width(), frame.Height(), 0, 0};
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x)
        if (AlphaOf(frame.Pixel(x, y)) > 128) {
          ++opaque;
          inked = {std::min(inked.left, x), std::min(inked.top, y), std::max(inked.right, x + 1),
                   std::max(inked.bottom, y + 1)};
        }
    EXPECT_GT(opaque, 3000) << "frame " << i;
    EXPECT_GT(inked.Width(), 100) << "frame " << i;
    EXPECT_GT(inked.Height(), 100) << "frame " << i;
  }
  const Tally t = Count(Painted(main_->Handle()), InMain(*main_, page.aniimg1));
  EXPECT_GT(t.dark, 1000) << "the animation is not painted";
}

// The frame around each tile follows the tiles when they are scaled: at
// 100 % and 125 % its border runs down the left of the first tile.
TEST_F(PageLook, TileFramesFollowTheTilesAtEveryScale) {
  for (int dpi : {96, 120}) {
    SetWindowPos(main_->Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ApplyDpi(dpi);
    ProcessMessages();
    auto& home = *static_cast<TFrmHome*>(main_->Page(pgHomeNo));
    const Bitmap32 shot = Painted(main_->Handle());
    RECT tile = home.lv.ItemRect(0);
    MapWindowPoints(home.lv.Handle(), main_->Handle(), reinterpret_cast<POINT*>(&tile), 2);
    const int x = tile.left - home.lv.Scale(4);  // the frame's left border
    int border = 0;
    for (int y = tile.top + home.lv.Scale(20); y < tile.top + home.lv.Scale(140); ++y)
      border += shot.Pixel(x, y) == ArgbOf(255, 222, 224, 228);
    EXPECT_GT(border, home.lv.Scale(110)) << dpi << " DPI";
  }
}

TEST_F(PageLook, MakersLogoShowsOnTheWhiteHeader) {
  const Bitmap32 shot = Painted(main_->Handle());
  const Tally t = Count(shot, InMain(*main_, main_->imglog));
  EXPECT_GT(t.bright, t.total / 2) << "the plate lies on white";
  EXPECT_GT(t.total - t.bright, 300) << "the name and the mark are to be seen";
  EXPECT_EQ(main_->imglog.Cursor, IDC_HAND);
}

TEST_F(PageLook, MyQuestionFitsInEveryLanguage) {
  for (const wchar_t* language : {L"English", L"German", L"Russian"}) {
    main_->ChangeLanguage(language);
    ProcessMessages();
    Painted(main_->Handle());
    const std::string name(language, language + wcslen(language));
    EXPECT_FALSE(main_->btntip.CaptionTruncated()) << name;
    EXPECT_EQ(main_->btntip.Left(), 633) << name;
    EXPECT_LE(main_->btntip.Left() + main_->btntip.Width(), main_->fxfrm1.btnmenu.Left()) << name;
  }
}

TEST_F(PageLook, TutorialLinkFitsInEveryLanguage) {
  TFixObject* issue = nullptr;
  for (int i = 0; i < main_->FixHelper()->IssueCount() && !issue; ++i)
    if (!main_->FixHelper()->IssueAt(i)->ReadLink.empty()) issue = main_->FixHelper()->IssueAt(i);
  ASSERT_TRUE(issue);
  for (const wchar_t* language : {L"English", L"German", L"French", L"Spanish", L"Italian", L"Brazilian Portuguese",
                                  L"Russian", L"Japanese", L"Simplified Chinese"}) {
    main_->ChangeLanguage(language);
    main_->CurrentIssue = issue;
    main_->SwitchPage(pgProblemNo);
    ProcessMessages();
    Painted(main_->Handle());
    auto& page = *static_cast<TFrmProblem*>(main_->Page(pgProblemNo));
    const std::string name(language, language + wcslen(language));
    ASSERT_TRUE(page.lbllink.Visible()) << name;
    EXPECT_FALSE(page.lbllink.Truncated()) << name;
    // Some faces draw wider than they measure: keep a few pixels to spare.
    const int width = TCanvas32().TextExtent(page.lbllink.Caption(), page.lbllink.Font.Handle(96)).cx;
    EXPECT_LE(width + 10, page.lbllink.Width()) << name << ": " << width << " pixels wide";
  }
}

TEST_F(PageLook, SystemMenuHangsUnderItsButtonTowardsTheWindow) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  RECT window{};
  GetWindowRect(main_->Handle(), &window);
  const int width = window.right - window.left;
  // Where the window opens, and pushed past the right edge of the work area.
  for (int left : {int(window.left), int(work.right) - width / 2}) {
    SetWindowPos(main_->Handle(), nullptr, left, work.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ProcessMessages();
    RECT button = main_->fxfrm1.btnmenu.PixelBounds();
    MapWindowPoints(main_->fxfrm1.btnmenu.Parent()->Handle(), nullptr, reinterpret_cast<POINT*>(&button), 2);
    RECT shown{};
    main_->pmsys.OnIdle = [&] {
      HWND menu = FindWindowW(L"#32768", nullptr);
      if (!menu || !IsWindowVisible(menu) || shown.right) return;
      GetWindowRect(menu, &shown);
      EndMenu();
    };
    main_->fxfrm1.OnMenuClick();
    main_->pmsys.OnIdle = nullptr;
    ASSERT_GT(shown.right, shown.left) << "the system menu did not open";
    EXPECT_EQ(shown.top, button.bottom) << left;
    if (button.right <= work.right) EXPECT_EQ(shown.right, button.right) << left;
    EXPECT_GE(shown.left, work.left) << left;
    EXPECT_LE(shown.right, work.right) << left;
  }
}

TEST(ProgramIcon, SmallAndLargePictures) {
  for (int size : {16, 32}) {
    const Bitmap32 icon = ProgramIconPicture(size);
    ASSERT_EQ(icon.Width(), size);
    ASSERT_EQ(icon.Height(), size);
    int opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) opaque += AlphaOf(icon.Pixel(x, y)) == 255;
    EXPECT_GT(opaque, size * size / 2) << size;
  }
  EXPECT_TRUE(ProgramIconPicture(0).Empty());
}

}  // namespace
}  // namespace omk
