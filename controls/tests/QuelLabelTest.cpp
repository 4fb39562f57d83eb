/*
 * Tests TQuelLabel and TQuelColorLabel. Each test paints a LabelForm into its 32-bit canvas, then
 * reads the layout the label recorded during paint (TextRect, RunRects, Truncated, Hint) or scans
 * pixels. The tests cover truncation with ellipsis feeding the hint, alignment margins, per-state
 * fonts on hover, press and disable, glyph-then-text drawing with a glow, last letters whose ink
 * overhangs their width, and coloured runs with their alignment. RightmostInk and LeftmostInk find
 * the first column that differs from a background colour.
 */
#include <gtest/gtest.h>

#include "controls/Form.h"
#include "controls/QuelColorLabel.h"
#include "controls/QuelLabel.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

class LabelForm : public TForm {
 public:
  LabelForm() : TForm(L"FrmLabels") { SetClientSize(400, 200); }
  // Paint fills the member canvas, and the label's layout results are only current after it. That
  // is why each test repaints after every change before checking anything.
  void Paint() { PaintClient(canvas); }
  TCanvas32 canvas;
};

TEST(QuelLabel, CutOffTextEndsWithEllipsisAndBecomesTheHint) {
  LabelForm form;
  TQuelLabel lbl(&form, L"lblhint");
  lbl.SetBounds(0, 0, 100, 25);
  lbl.SetHint(L"own");
  form.Loaded();
  std::wstring longText = L"Help fix PC problems in an intelligent way";
  lbl.SetCaption(longText);
  form.Paint();
  ASSERT_GT(form.canvas.TextExtent(longText, lbl.Font.Handle(96)).cx, 100);
  // A left-aligned label keeps a 2-pixel margin on each side, so a width of 100 gives a text
  // rectangle from 2 to 98.
  EXPECT_EQ(lbl.TextRect().left, 2);
  EXPECT_EQ(lbl.TextRect().right, 98);
  EXPECT_TRUE(lbl.Truncated());
  // While cut off, the full caption is the hint and ShowHint is on. Once the caption fits again,
  // the hint set earlier ("own") comes back and ShowHint goes off.
  EXPECT_EQ(lbl.Hint(), longText);
  EXPECT_TRUE(lbl.ShowHint());
  lbl.SetCaption(L"Short");
  form.Paint();
  EXPECT_EQ(lbl.Hint(), L"own");
  EXPECT_FALSE(lbl.ShowHint());
  // With word break the text wraps inside and never becomes a hint.
  lbl.SetWordBreak(true);
  lbl.SetSize(100, 60);
  lbl.SetCaption(longText);
  form.Paint();
  EXPECT_FALSE(lbl.Truncated());
  EXPECT_EQ(lbl.Hint(), L"own");
  EXPECT_EQ(lbl.TextRect().top, 0);
  EXPECT_EQ(lbl.TextRect().bottom, 60);
}

TEST(QuelLabel, RightAndCentredTextUseTheWholeWidth) {
  LabelForm form;
  TQuelLabel lbl(&form, L"lbllike");
  lbl.SetBounds(0, 0, 60, 20);
  form.Loaded();
  for (TAlignment a : {taRightJustify, taCenter}) {
    lbl.SetAlignment(a);
    lbl.SetCaption(L"Like it");
    form.Paint();
    // Unlike the left-aligned 2..98 case, right and centred text get the full 0..60 span.
    EXPECT_EQ(lbl.TextRect().left, 0);
    EXPECT_EQ(lbl.TextRect().right, 60);
    EXPECT_FALSE(lbl.Truncated());
    lbl.SetCaption(L"A text much wider than sixty pixels");
    form.Paint();
    EXPECT_TRUE(lbl.Truncated());
    EXPECT_TRUE(lbl.ShowHint());
  }
}

TEST(QuelLabel, LinkFontsFollowHoverAndPress) {
  LabelForm form;
  TQuelLabel link(&form, L"lblcheckver");
  link.SetBounds(10, 10, 120, 20);
  link.SetCaption(L"Check new version");
  TFont over;
  over.Color = RGB(13, 162, 231);
  over.Style = fsUnderline;
  link.SetFontOver(over);
  TFont down = over;
  down.Color = RGB(0, 0, 128);
  link.SetFontDown(down);
  form.Loaded();
  form.Show();
  HWND h = form.Handle();
  // With no hover or press, StateFont is the Font member itself, compared here by address.
  EXPECT_EQ(&link.StateFont(), &link.Font);
  MoveTo(h, CentreOf(link));
  EXPECT_EQ(link.StateFont(), over);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(link));
  EXPECT_EQ(link.StateFont(), down);
  Release(h, CentreOf(link));
  // With mouse-over/down support off, a press leaves the normal font in place.
  link.SetSupportMouseOverDown(false);
  Press(h, CentreOf(link));
  EXPECT_EQ(&link.StateFont(), &link.Font);
  Release(h, CentreOf(link));
  link.SetEnabled(false);
  // A disabled label reports grey even though no disabled font was set.
  EXPECT_EQ(link.StateFont().Color, RGB(128, 128, 128));  // grey by default
}

TEST(QuelLabel, DrawsTextInItsFontColourAndGlyphFirst) {
  LabelForm form;
  form.Color = RGB(255, 255, 255);
  TQuelLabel lbl(&form, L"lblinfo");
  lbl.SetBounds(0, 0, 200, 30);
  lbl.SetTransparent(true);
  lbl.Font.Color = RGB(255, 0, 0);
  lbl.Font.Size = 14;
  // The 10-pixel glyph is drawn at x 2..11, so text starts at 14: margin 2, plus glyph 10, plus
  // gap 2.
  lbl.SetGraph(Bitmap32(10, 10, 0xFF0000FF));
  lbl.SetCaption(L"MMMM");
  form.Loaded();
  form.Paint();
  EXPECT_EQ(form.canvas.Pixels().Pixel(5, 15) & 0xFFFFFF, 0x0000FFu);  // the glyph at 2..11
  EXPECT_EQ(lbl.TextRect().left, 2 + 10 + 2);
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 14; x < 200; ++x) {
      uint32_t p = form.canvas.Pixels().Pixel(x, y);
      // This counts strong-red pixels whose low 16 bits (green, then blue) are below 0x4040,
      // meaning little green. Pixels left of x 14, where the glyph sits, are skipped.
      red += ((p >> 16) & 0xFF) > 200 && (p & 0xFFFF) < 0x4040;
    }
  EXPECT_GT(red, 20);
  // A glow leaves coloured pixels around the text, the text itself stays.
  lbl.SetBlurColor(RGB(0, 255, 0));
  form.Paint();
  int green = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 14; x < 200; ++x) {
      uint32_t p = form.canvas.Pixels().Pixel(x, y);
      // Green exceeding red by more than 20 can only come from the green glow, since the text is
      // red on white.
      green += ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 20;
    }
  EXPECT_GT(green, 10);
}

// The rightmost column in [x0, x1) that holds anything but the background.
int RightmostInk(const TCanvas32& canvas, int x0, int x1, int y0, int y1, uint32_t background) {
  // The scan runs from x1-1 down to x0, checking every row of each column. It returns -1 when
  // nothing differs.
  for (int x = x1 - 1; x >= x0; --x)
    for (int y = y0; y < y1; ++y)
      if ((canvas.Pixels().Pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) return x;
  return -1;
}

TEST(QuelLabel, LastLetterKeepsTheInkBeyondItsMeasuredWidth) {
  // Glyphs may overhang the measured advance: italic always, Cyrillic under some rasterisers.
  struct Case {
    const wchar_t* text;
    unsigned style;
    int size;
  } cases[] = {{L"\u041f\u0440\u043e\u0432\u0435\u0440\u0438\u0442\u044c \u043d\u043e\u0432\u0443\u044e "
                L"\u0432\u0435\u0440\u0441\u0438\u044e", 0, 8},
               {L"Wolf", fsItalic, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " style " << c.style);
    LabelForm form;
    TQuelLabel lbl(&form, L"lblcheckver");
    lbl.SetBounds(0, 0, 380, 40);
    lbl.Font.Size = c.size;
    lbl.Font.Style = c.style;
    lbl.SetCaption(c.text);
    form.Loaded();
    form.Paint();
    ASSERT_FALSE(lbl.Truncated());
    // The same text drawn with room to spare shows where its ink really ends.
    TCanvas32 ref;
    ASSERT_TRUE(ref.SetSize(400, 40));
    // The reference text starts at the label's text rectangle but may run to x 400, so its
    // overhang is never clipped.
    ref.Pixels().Clear(0xFFFFFFFF);
    RECT r = lbl.TextRect();
    ref.DrawText(c.text, RECT{r.left, r.top, 400, r.bottom}, lbl.Font.Handle(96), RGB(0, 0, 0),
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    int expected = RightmostInk(ref, 0, 400, 0, 40, 0xFFFFFF);
    // This guards the check below: the reference ink must reach at least 3 pixels short of the
    // text rectangle's right edge, or the comparison would prove nothing.
    ASSERT_GE(expected, r.right - 3);
    // The background is sampled at the label's bottom-right pixel.
    uint32_t background = form.canvas.Pixels().Pixel(379, 39);
    // The scan runs 12 pixels past the text rectangle. An exact match with the reference shows the
    // label did not clip the overhanging ink.
    EXPECT_EQ(RightmostInk(form.canvas, 0, r.right + 12, 0, 40, background), expected);
  }
}

TEST(QuelColorLabel, RunsFollowEachOther) {
  LabelForm form;
  TQuelColorLabel lbl(&form, L"lblmem");
  lbl.SetBounds(0, 0, 400, 25);
  form.Loaded();
  lbl.BeginUpdate();
  lbl.AddRun(L"1.5 MB", {RGB(0, 160, 0), L"Tahoma", 8, fsBold});
  // The run with empty text is not kept: three AddRun calls leave RunCount at 2.
  lbl.AddRun(L"", {});
  lbl.AddRun(L" memory has been released for you this time.", {RGB(51, 51, 51), L"Tahoma", 8, 0});
  lbl.EndUpdate();
  EXPECT_EQ(lbl.RunCount(), 2);
  EXPECT_EQ(lbl.FullText(), L"1.5 MB memory has been released for you this time.");
  form.Paint();
  ASSERT_EQ(lbl.RunRects().size(), 2u);
  EXPECT_EQ(lbl.RunRects()[0].left, 2);
  // Runs abut: the second starts where the first ends.
  EXPECT_EQ(lbl.RunRects()[1].left, lbl.RunRects()[0].right);
  EXPECT_FALSE(lbl.Truncated());
  // Too narrow: the second run is cut and the whole line becomes the hint.
  lbl.SetSize(80, 25);
  form.Paint();
  EXPECT_TRUE(lbl.Truncated());
  // At width 80, the last run is cut at 78, keeping the 2-pixel right margin.
  EXPECT_EQ(lbl.RunRects().back().right, 78);
  EXPECT_EQ(lbl.Hint(), lbl.FullText());
  lbl.ClearRuns();
  form.Paint();
  EXPECT_TRUE(lbl.RunRects().empty());
}

// The leftmost column in [x0, x1) that holds anything but the background.
int LeftmostInk(const TCanvas32& canvas, int x0, int x1, int y0, int y1, uint32_t background) {
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if ((canvas.Pixels().Pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) return x;
  return -1;
}

TEST(QuelColorLabel, AlignsTheRunsByTheirTotalWidth) {
  struct Case {
    TAlignment alignment;
    int width;
    // The expected centre encodes three checks. A value of 0 or more is the expected ink centre,
    // within 2 pixels. A value of -2 means right-aligned ending at width - 2. A value of -1 means
    // the runs start at the left margin of 2. Only the 489-wide centred case uses a real centre;
    // the 120-wide centred case expects a left start instead.
    double expectedCentre;  // of the painted ink; < 0: starts at the left margin
  } cases[] = {{taCenter, 489, 489 / 2.0}, {taRightJustify, 400, -2}, {taLeftJustify, 400, -1}, {taCenter, 120, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " width " << c.width);
    LabelForm form;
    form.SetClientSize(500, 60);
    TQuelColorLabel lbl(&form, L"lblmem");
    lbl.SetBounds(0, 0, c.width, 25);
    lbl.SetAlignment(c.alignment);
    form.Loaded();
    lbl.BeginUpdate();
    lbl.AddRun(L"1.5 MB", {RGB(0, 160, 0), L"Tahoma", 8, fsBold});
    lbl.AddRun(L" memory has been released for you this time.", {RGB(51, 51, 51), L"Tahoma", 8, 0});
    lbl.EndUpdate();
    form.Paint();
    uint32_t background = form.canvas.Pixels().Pixel(c.width - 1, 24);
    int left = LeftmostInk(form.canvas, 0, c.width, 0, 25, background);
    int right = RightmostInk(form.canvas, 0, c.width, 0, 25, background);
    ASSERT_GE(left, 0);
    if (c.expectedCentre >= 0) {
      // The centre of the inclusive ink span: for ink from 100 to 389, that is (100 + 389 + 1) / 2
      // = 245.
      EXPECT_NEAR((left + right + 1) / 2.0, c.expectedCentre, 2.0);
      EXPECT_FALSE(lbl.Truncated());
    } else if (c.expectedCentre == -2) {
      EXPECT_EQ(lbl.RunRects().back().right, c.width - 2);
      // The last ink column lies within 4 pixels of width - 3.
      EXPECT_NEAR(right, c.width - 3, 4);
      EXPECT_FALSE(lbl.Truncated());
    } else {
      EXPECT_EQ(lbl.RunRects().front().left, 2);
      EXPECT_LE(left, 3);
    }
  }
}

}  // namespace
}  // namespace omk
