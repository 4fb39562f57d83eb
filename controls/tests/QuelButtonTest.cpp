/*
 * Tests the state button: which strip piece is drawn as the mouse moves, presses and leaves,
 * three-part stretching, unusable strips, tab groups, the fade, caption placement and the hint
 * taken from a cut caption, glyph layout, sharp pictures above 96 DPI, and forgetting a destroyed
 * picture list. Strip builds strips whose states have distinct colours, so one pixel read through
 * ButtonForm::PixelAt tells which state is drawn. PixelAt repaints the whole client first, so
 * layout values read after it are current.
 */
#include <gtest/gtest.h>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

// Indexed by state, so kStateColours[bsOver] is the colour of the over piece. Strip can make at
// most 5 states.
constexpr uint32_t kStateColours[5] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0};

// A strip of count states, each w x h of one colour.
Bitmap32 Strip(int count, int w, int h) {
  Bitmap32 strip(count * w, h);
  for (int i = 0; i < count; ++i) strip.FillRect({i * w, 0, i * w + w, h}, kStateColours[i]);
  return strip;
}

class ButtonForm : public TForm {
 public:
  ButtonForm() : TForm(L"FrmButtons") {
    SetClientSize(400, 200);
    Color = RGB(255, 255, 255);
  }
  uint32_t PixelAt(int x, int y) {
    PaintClient(canvas);
    return canvas.Pixels().Pixel(x, y);
  }
  TCanvas32 canvas;
};

TEST(QuelButton, StatePictureFollowsTheMouse) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnfix");
  btn.SetBounds(10, 10, 100, 25);
  // 4 states of 60 × 30 (240 wide). The button lies at 10 to 70, 10 to 40, so (20, 20) is inside
  // it.
  btn.ImgBtn = Strip(4, 60, 30);
  btn.SetTransparent(true);
  form.Loaded();
  EXPECT_EQ(btn.Width(), 60);  // AutoSize without a split: the size of one state
  EXPECT_EQ(btn.Height(), 30);
  form.Show();
  HWND h = form.Handle();
  LPARAM centre = CentreOf(btn);
  EXPECT_EQ(form.PixelAt(20, 20), kStateColours[bsNormal]);
  MoveTo(h, centre);
  EXPECT_EQ(form.PixelAt(20, 20), kStateColours[bsOver]);
  EXPECT_EQ(btn.BtnStatus(), bsOver);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  EXPECT_EQ(form.PixelAt(20, 20), kStateColours[bsDown]);
  Release(h, centre);
  EXPECT_EQ(form.PixelAt(20, 20), kStateColours[bsOver]);  // the state is evaluated at each paint
  EXPECT_EQ(btn.BtnStatus(), bsOver);
  btn.SetEnabled(false);
  // A disabled button stays disabled whether the press lands on it or far outside.
  for (LPARAM pos : {centre, At(300, 150)}) {
    Press(h, pos);
    EXPECT_EQ(form.PixelAt(20, 20), kStateColours[bsDisable]);
    EXPECT_EQ(btn.BtnStatus(), bsDisable);
    Release(h, pos);
  }
}

TEST(QuelButton, ThreePartStatesAtTheButtonsWidth) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnback");
  btn.SetBounds(0, 0, 200, 25);
  Bitmap32 strip(560, 34);
  // Each column's red is x mod 256 and its green is x >> 8, so all 560 columns differ.
  for (int x = 0; x < 560; ++x) strip.FillRect({x, 0, x + 1, 34}, ArgbOf(255, uint8_t(x), uint8_t(x >> 8), 0));
  btn.ImgBtn = strip;
  btn.BtnSplit = {14, 0, 28, 0};
  form.Loaded();
  EXPECT_EQ(btn.Width(), 200);
  EXPECT_EQ(btn.Height(), 34);
  for (int s = 0; s < 4; ++s) {
    const Bitmap32& p = btn.StatePicture(static_cast<TQuelUIBtnStatus>(s));
    ASSERT_EQ(p.Width(), 200);
    // 560 / 4 = 140 per state. The pixels show the first 14 columns copied as they are, source
    // columns 14 to 27 repeated, and the part from column 28 (112 wide) ending at 200, which
    // places it at 88.
    EXPECT_EQ(p, MakeThreePart(CutState(strip, 4, s), 14, 28, 255, 200));
    // The repeats cover 14 to 87, which is 74 columns: five copies plus 4. So 87 comes from state
    // column 17.
    EXPECT_EQ(p.Pixel(87, 0), strip.Pixel(s * 140 + 17, 0));  // sixth copy, cut after 4 columns
    EXPECT_EQ(p.Pixel(88, 0), strip.Pixel(s * 140 + 28, 0));
  }
  // A 4-state strip has no select picture.
  EXPECT_TRUE(btn.StatePicture(bsSelect).Empty());
}

TEST(QuelButton, UnusableStripsPaintNoBackground) {
  // 561 does not split into 4 equal states, and a count of 0 gives nothing to cut. Both keep the
  // set width and draw no picture.
  struct Case { int width, count; } cases[] = {{561, 4}, {100, 0}};
  for (const Case& c : cases) {
    ButtonForm form;
    TQuelButton btn(&form, L"btn");
    btn.SetBounds(10, 10, 80, 30);
    btn.ImgBtn = Bitmap32(c.width, 30, 0xFF000000);
    btn.BtnStateCount = c.count;
    btn.SetTransparent(true);
    form.Loaded();
    EXPECT_EQ(btn.Width(), 80);
    EXPECT_EQ(btn.CurrentStatePicture(), nullptr);
    EXPECT_EQ(form.PixelAt(15, 15), 0xFFFFFFFFu);  // the form shows through
  }
}

TEST(QuelButton, OneStateShowsItsPictureOnlyUnderTheMouse) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnclose");
  btn.ImgBtn = Strip(1, 20, 20);
  btn.BtnStateCount = 1;
  btn.SetTransparent(true);
  form.Loaded();
  form.Show();
  EXPECT_EQ(btn.Width(), 20);
  // With a single state, nothing is drawn until the mouse is over the button. Pressing hides the
  // picture again.
  EXPECT_EQ(form.PixelAt(5, 5), 0xFFFFFFFFu);
  MoveTo(form.Handle(), CentreOf(btn));
  EXPECT_EQ(form.PixelAt(5, 5), kStateColours[0]);
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(btn));
  EXPECT_EQ(form.PixelAt(5, 5), 0xFFFFFFFFu);
}

TEST(QuelButton, TabGroupSelectsOneAtATime) {
  ButtonForm form;
  TQuelButton t1(&form, L"btntab1"), t2(&form, L"btntab2"), t3(&form, L"btntab3"), other(&form, L"btnother");
  int selects = 0;
  for (TQuelButton* b : {&t1, &t2, &t3, &other}) {
    b->ButtonTab = true;
    b->GroupIndex = 1;
    b->ImgBtn = Strip(4, 50, 20);
    b->OnSelect = [&] { ++selects; };
  }
  // other sits in its own group, so selecting it does not deselect t1.
  other.GroupIndex = 2;
  t1.SetPos(0, 0);
  t2.SetPos(60, 0);
  t3.SetPos(120, 0);
  other.SetPos(180, 0);
  form.Loaded();
  form.Show();
  HWND h = form.Handle();
  ClickAt(h, CentreOf(t1));
  ClickAt(h, CentreOf(other));
  EXPECT_EQ(t1.BtnStatus(), bsSelect);
  EXPECT_EQ(selects, 2);
  ClickAt(h, CentreOf(t2));
  EXPECT_EQ(selects, 3);
  EXPECT_EQ(t2.BtnStatus(), bsSelect);
  EXPECT_EQ(t1.BtnStatus(), bsNormal);
  EXPECT_EQ(other.BtnStatus(), bsSelect);  // another group
  // A selected tab shows the down picture (there is no select picture).
  EXPECT_EQ(form.PixelAt(65, 5), kStateColours[bsDown]);
  // Clicking a tab that is already selected fires no new OnSelect.
  ClickAt(h, CentreOf(t2));
  EXPECT_EQ(selects, 3);
  EXPECT_EQ(t2.BtnStatus(), bsSelect);
  // A right-button press selects nothing.
  SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, CentreOf(t3));
  SendMessageW(h, WM_RBUTTONUP, 0, CentreOf(t3));
  EXPECT_EQ(selects, 3);
}

TEST(QuelButton, FadeInAndOutSteps) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnfade");
  Bitmap32 strip = Strip(4, 40, 20);
  // The over piece has alpha 200 so the fade's scaling of alpha can be checked.
  strip.FillRect({40, 0, 80, 20}, ArgbOf(200, 1, 2, 3));  // over picture, alpha 200
  btn.ImgBtn = strip;
  btn.FadeEffect = true;
  form.Loaded();
  form.Show();
  MoveTo(form.Handle(), CentreOf(btn));
  ASSERT_TRUE(btn.FadeRunning());
  EXPECT_EQ(btn.FadeLevel(), 180);
  // Entering starts at 180 and each tick adds 5, so fifteen ticks reach 255. At level 185 the
  // alpha is 200 × 185 / 255 = 145.
  for (int level = 185; level <= 255; level += 5) {
    btn.FadeTick();
    ASSERT_EQ(btn.FadeLevel(), level);
    EXPECT_EQ(AlphaOf(btn.FadePictureNow().Pixel(0, 0)), 200 * level / 255);
  }
  btn.FadeTick();
  EXPECT_FALSE(btn.FadeRunning());
  EXPECT_TRUE(btn.FadePictureNow().Empty());
  // Leaving: 175 down to 150, then the normal picture.
  SendMessageW(form.Handle(), WM_MOUSELEAVE, 0, 0);
  ASSERT_TRUE(btn.FadeRunning());
  // Leaving steps down by 5 from 175 to 150 in six ticks, and one more tick ends the fade.
  for (int level = 175; level >= 150; level -= 5) {
    btn.FadeTick();
    EXPECT_EQ(btn.FadeLevel(), level);
  }
  btn.FadeTick();
  EXPECT_FALSE(btn.FadeRunning());
  // Leaving while the fade-in runs starts no fade-out, and a disabled button does not advance.
  MoveTo(form.Handle(), CentreOf(btn));
  btn.FadeTick();
  SendMessageW(form.Handle(), WM_MOUSELEAVE, 0, 0);
  // After one tick the fade-in is at 185, and leaving does not change it.
  EXPECT_EQ(btn.FadeLevel(), 185);
  btn.SetEnabled(false);
  btn.FadeTick();
  EXPECT_EQ(btn.FadeLevel(), 185);
}

TEST(QuelButton, CutOffCaptionBecomesTheHintUntilItFits) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnlong");
  btn.SetBounds(0, 0, 100, 25);
  btn.SetHint(L"own hint");
  btn.SetShowHint(false);
  form.Loaded();
  std::wstring longText = L"A caption far wider than the button can show";
  btn.SetCaption(longText);
  // Layout happens during painting, so every check on the caption follows a PixelAt.
  form.PixelAt(0, 0);
  EXPECT_TRUE(btn.CaptionTruncated());
  // The truncated caption spans 6 to 98 of the 100-pixel button. When it is cut, its full text
  // becomes the hint and ShowHint is forced on. Once the caption fits, the button's own hint and
  // setting come back.
  EXPECT_EQ(btn.CaptionRect().left, 6);
  EXPECT_EQ(btn.CaptionRect().right, 98);
  EXPECT_EQ(btn.Hint(), longText);
  EXPECT_TRUE(btn.ShowHint());
  btn.SetCaption(L"OK");
  form.PixelAt(0, 0);
  EXPECT_FALSE(btn.CaptionTruncated());
  EXPECT_EQ(btn.Hint(), L"own hint");
  EXPECT_FALSE(btn.ShowHint());
  RECT r = btn.CaptionRect();
  EXPECT_NEAR((r.left + r.right) / 2, 50, 1);  // centred
}

TEST(QuelButton, CaptionJustification) {
  ButtonForm form;
  TQuelButton btn(&form, L"btn");
  btn.SetBounds(0, 0, 200, 30);
  btn.SetCaption(L"Seek Answers");
  form.Loaded();
  TCanvas32 measure;
  // The caption's width is measured in the normal font at 96 DPI. For example, a 70-pixel caption
  // centred in 200 spans 65 to 135.
  int cw = measure.TextExtent(L"Seek Answers", btn.FontNormal.Handle(96)).cx;
  struct Case {
    const char* what;
    bool rightJustify, centre, justLeft;
    int rightLimite, leftFix;
    int left, right;
  } cases[] = {
      {"centred", false, false, false, 0, 0, (200 - cw) / 2, (200 - cw) / 2 + cw},
      {"centred in RightLimite", false, false, false, 100, 0, (100 - cw) / 2, (100 - cw) / 2 + cw},
      {"at the right edge", true, false, false, 0, 0, 200 - cw - 2, 198},
      {"from CaptionLeftFix", false, false, true, 0, 30, 30, 30 + cw},
      {"centred from its start", false, true, false, 0, 30, 30, 198},
  };
  for (const Case& c : cases) {
    // Every flag is set on every case, so nothing carries over from the case before.
    btn.RightJustify = c.rightJustify;
    btn.CenterJustify = c.centre;
    btn.JustCaptionLeft = c.justLeft;
    btn.RightLimite = c.rightLimite;
    btn.CaptionLeftFix = c.leftFix;
    form.PixelAt(0, 0);
    EXPECT_EQ(btn.CaptionRect().left, c.left) << c.what;
    EXPECT_EQ(btn.CaptionRect().right, c.right) << c.what;
    EXPECT_FALSE(btn.CaptionTruncated()) << c.what;
  }
}

TEST(QuelButton, GlyphAndCaptionPlacement) {
  ButtonForm form;
  TQuelButton btn(&form, L"btntip");
  btn.SetBounds(0, 0, 120, 30);
  btn.Graph = Bitmap32(16, 16, 0xFF00FF00);
  btn.SetCaption(L"My question");
  form.Loaded();
  form.PixelAt(0, 0);
  // The glyph's top of 7 is (30 − 16) / 2. The caption starts 2 pixels after the glyph's right
  // edge at 18.
  EXPECT_EQ(btn.GlyphRect().left, 2);
  EXPECT_EQ(btn.GlyphRect().top, 7);
  EXPECT_EQ(btn.CaptionRect().left, 18 + 2);  // right of the glyph
  btn.Layout = wlGlphyRight;
  form.PixelAt(0, 0);
  EXPECT_EQ(btn.GlyphRect().right, 118);
  btn.Layout = wlGlphyTop;
  form.PixelAt(0, 0);
  // 52 is (120 − 16) / 2, which centres the glyph horizontally.
  EXPECT_EQ(btn.GlyphRect().left, 52);
  EXPECT_EQ(btn.GlyphRect().top, 2);
  // A picture list glyph that follows the state.
  TPictureList list(&form, L"il1", 16, 16);
  Bitmap32 glyphs(64, 16);
  for (int i = 0; i < 4; ++i) glyphs.FillRect({i * 16, 0, i * 16 + 16, 16}, kStateColours[i]);
  ASSERT_EQ(list.Add(glyphs), 4);
  btn.Imagelist = &list;
  btn.Imgindex = 0;
  btn.JustUseImgList = true;
  form.Show();
  MoveTo(form.Handle(), CentreOf(btn));
  // Hovering picks picture-list cell 1, the index of the over state.
  EXPECT_EQ(form.PixelAt(4, 15), kStateColours[1]);
}

TEST(QuelButton, SharpStatesAboveNinetySixDpi) {
  ButtonForm form;
  TQuelButton btn(&form, L"btnfix");
  btn.SetBounds(10, 10, 120, 20);
  btn.ImgBtn = Strip(4, 40, 20);
  btn.ImgBtn2x = Bitmap32(320, 40, 0xFF00FF00);  // the sharp set, told apart by its colour
  btn.BtnSplit = {8, 0, 32, 0};
  btn.SetTransparent(true);
  form.Loaded();
  // The sharp strip is 320 × 40, which is 4 states of 80 × 40, stretched to 2 × 120 = 240 wide.
  ASSERT_EQ(btn.StatePicture2x(bsNormal).Width(), 240);
  EXPECT_EQ(btn.StatePicture2x(bsNormal).Height(), 40);
  EXPECT_EQ(form.PixelAt(30, 20), kStateColours[bsNormal]);  // 96 DPI: the strip itself
  form.Show();
  RECT r{0, 0, 0, 0};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&r));
  // (45, 30) is (30, 20) scaled by 1.5. It is green, so the sharp strip is drawn.
  EXPECT_EQ(form.PixelAt(45, 30), 0xFF00FF00u);
  // A sharp strip of the wrong size is not used.
  TQuelButton other(&form, L"btnother");
  other.ImgBtn = Strip(4, 40, 20);
  // 100 is not twice the 160-pixel strip, so no sharp pictures are made.
  other.ImgBtn2x = Bitmap32(100, 40, 0xFF00FF00);
  other.PrepareStates();
  EXPECT_TRUE(other.StatePicture2x(bsNormal).Empty());
}

TEST(QuelButton, ButtonForgetsADestroyedPictureList) {
  ButtonForm form;
  TQuelButton btn(&form, L"btn");
  {
    TPictureList list(nullptr, L"il", 8, 8);
    btn.Imagelist = &list;
    EXPECT_TRUE(btn.Imagelist);
  }
  // Destroying the list clears the button's pointer, and the paint afterwards runs without it.
  EXPECT_FALSE(btn.Imagelist);
  form.PixelAt(0, 0);  // paints without the list
}

}  // namespace
}  // namespace omk
