// Pictures above 96 DPI come from their twice-sized twins: at 200 % each
// control shows the twin's own pixels, at 100 % the picture's, at 150 % the
// twin averaged down; skin pictures bring their twins along.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/DpiPicture.h"
#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelAnimation.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/QuelPanel.h"
#include "controls/Skin.h"
#include "controls/SkinPicture.h"

namespace omk {
namespace {

// 8 x 8 in one colour; its twin a 16 x 16 checkerboard of two others, which
// no stretching of the small one could give.
Bitmap32 Small() { return Bitmap32(8, 8, ArgbOf(255, 200, 30, 30)); }
Bitmap32 Twin() {
  Bitmap32 t(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) t.SetPixel(x, y, (x + y) % 2 ? ArgbOf(255, 0, 90, 200) : ArgbOf(255, 250, 250, 120));
  return t;
}

// Whether canvas holds picture at (x, y), colours compared.
::testing::AssertionResult Shows(const Bitmap32& canvas, int x, int y, const Bitmap32& picture) {
  for (int py = 0; py < picture.Height(); ++py)
    for (int px = 0; px < picture.Width(); ++px) {
      uint32_t got = canvas.Pixel(x + px, y + py) & 0xFFFFFF, want = picture.Pixel(px, py) & 0xFFFFFF;
      if (got != want)
        return ::testing::AssertionFailure() << "pixel " << px << "," << py << " is " << std::hex << got << " not " << want;
    }
  return ::testing::AssertionSuccess();
}

class PicturesForm : public TForm {
 public:
  PicturesForm() : TForm(L"FrmPictures") {
    SetClientSize(300, 200);
    list.Add(Small(), Twin());
    lbl.SetBounds(10, 10, 100, 20);
    lbl.SetGraph(Small(), Twin());
    lbl.SetCaption(L"x");
    img.SetBounds(10, 40, 8, 8);
    img.SetPicture(Small(), Twin());
    btn.SetBounds(10, 60, 40, 20);
    btn.AutoSize = false;
    btn.Graph = Small();
    btn.Graph2x = Twin();
    ani.SetBounds(60, 40, 8, 8);
    ani.Frames = &list;
    pnl.SetBounds(100, 10, 8, 8);
    pnl.Picture = DpiPicture(Small(), Twin());
    lv.SetBounds(100, 40, 100, 60);
    lv.ViewStyle = vsReport;
    lv.RowHeight = 8;
    lv.TextMargin = 4;
    lv.Images = &list;
    lv.AddItem({L"", 0});
    Loaded();
  }
  TPictureList list{this, L"il1", 8, 8};
  TQuelLabel lbl{this, L"lbl"};
  TQuelImage img{this, L"img"};
  TQuelButton btn{this, L"btn"};
  TQuelAnimation ani{this, L"ani"};
  TQuelPanel pnl{this, L"pnl"};
  TQuelListView lv{this, L"lv"};
};

TEST(SharpPictures, EveryControlDrawsTheTwinAboveNinetySixDpi) {
  for (int dpi : {96, 192, 144}) {
    SCOPED_TRACE(dpi);
    PicturesForm form;
    form.ApplyDpi(dpi);
    auto s = [dpi](int v) { return MulDiv(v, dpi, 96); };
    int size = s(8);
    Bitmap32 want = dpi == 96 ? Small() : dpi == 192 ? Twin() : ResampleArea(Twin(), size, size);
    TCanvas32 canvas, panel, list;
    form.PaintClient(canvas);
    const Bitmap32& px = canvas.Pixels();
    // The label's glyph: 2 units in, centred in its height.
    EXPECT_TRUE(Shows(px, s(10) + s(2), s(10) + (s(20) - size) / 2, want)) << "label";
    EXPECT_TRUE(Shows(px, s(10), s(40), want)) << "image";
    EXPECT_TRUE(Shows(px, s(10) + s(2), s(60) + (s(20) - size) / 2, want)) << "button glyph";
    EXPECT_TRUE(Shows(px, s(60), s(40), want)) << "animation";
    form.pnl.PaintClient(panel);
    EXPECT_TRUE(Shows(panel.Pixels(), 0, 0, want)) << "panel";
    form.lv.PaintClient(list);
    EXPECT_TRUE(Shows(list.Pixels(), s(4), 0, want)) << "list";
  }
}

TEST(SharpPictures, ButtonsAtOneAndAHalfAverageTheirTwinDown) {
  TForm form(L"FrmButton");
  TQuelButton btn(&form, L"btn");
  btn.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
  btn.BtnSplit = {8, 0, 32, 0};
  btn.SetBounds(0, 0, 120, 34);
  form.Loaded();
  form.ApplyDpi(144);
  TCanvas32 canvas;
  form.PaintClient(canvas);
  const Bitmap32& shown = btn.Buffer().Pixels();
  ASSERT_EQ(shown.Width(), 180);
  Bitmap32 expected(180, 51, ArgbOfColor(btn.Color));
  expected.Draw(ResampleArea(btn.StatePicture2x(bsNormal), 180, 51), 0, 0);
  EXPECT_EQ(shown, expected);
}

TEST(SharpPictures, SkinPicturesBringTheirTwins) {
  const Bitmap32& page = LoadSkin(L"PAGE_BACKGROUND");
  const Bitmap32& page2x = LoadSkin2x(L"PAGE_BACKGROUND");
  ASSERT_FALSE(page2x.Empty());
  EXPECT_EQ(SkinTwin2x(page), page2x);
  Bitmap32 copy = page;
  EXPECT_EQ(SkinTwin2x(copy), page2x) << "found by content";
  EXPECT_TRUE(SkinTwin2x(Small()).Empty());
  EXPECT_TRUE(SkinTwin2x(page2x).Empty()) << "a twin has no twin";

  TForm form(L"FrmSkin");
  TQuelPanel pnl(&form, L"pnl");
  pnl.Picture = page;  // as the pages assign it
  EXPECT_EQ(pnl.Picture.Twice(), page2x);
  // A button given only its strip still has the sharp state pictures.
  TQuelButton btn(&form, L"btn");
  btn.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
  btn.BtnSplit = {8, 0, 32, 0};
  btn.SetBounds(0, 0, 120, 34);
  form.Loaded();
  EXPECT_EQ(btn.StatePicture2x(bsOver).Width(), 240);
  // A strip added to a picture list is cut with its twin.
  TPictureList frames(&form, L"il1", 64, 64);
  ASSERT_EQ(frames.Add(LoadSkin(L"WORKING_FRAMES")), 12);
  EXPECT_EQ(frames.Sharp(3).Twice(), CutState(LoadSkin2x(L"WORKING_FRAMES"), 12, 3));
  EXPECT_EQ(frames.Picture(3), CutState(LoadSkin(L"WORKING_FRAMES"), 12, 3));
}

}  // namespace
}  // namespace omk
