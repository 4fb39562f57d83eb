/*
 * Steps an animation through a picture list of three one-colour frames by painting the form and
 * reading one pixel before each Step. It checks that the frames wrap around when looping, and that
 * without looping a step at the last frame stops the animation there. It also checks how many
 * frames the skin's working strip yields.
 */
#include <gtest/gtest.h>

#include "controls/Form.h"
#include "controls/QuelAnimation.h"
#include "controls/Skin.h"

namespace omk {
namespace {

TEST(QuelAnimation, StepsThroughItsFramesAndStopsWithoutLoop) {
  TForm form(L"FrmFix");
  TPictureList frames(&form, L"ilwork", 4, 4);
  Bitmap32 strip(12, 4);
  strip.FillRect({0, 0, 4, 4}, 0xFFFF0000);
  strip.FillRect({4, 0, 8, 4}, 0xFF00FF00);
  strip.FillRect({8, 0, 12, 4}, 0xFF0000FF);
  // A 12 × 4 strip cut into 4 × 4 cells gives 3 frames, which Add returns.
  ASSERT_EQ(frames.Add(strip), 3);
  TQuelAnimation ani(&form, L"aniwork");
  ani.SetBounds(0, 0, 4, 4);
  ani.Frames = &frames;
  form.Loaded();
  TCanvas32 canvas;
  uint32_t seen[4];
  for (int i = 0; i < 4; ++i) {
    // Painting before each step makes seen[i] frame i mod 3.
    form.PaintClient(canvas);
    seen[i] = canvas.Pixels().Pixel(1, 1);
    ani.Step();
  }
  EXPECT_EQ(seen[0], 0xFFFF0000u);
  EXPECT_EQ(seen[1], 0xFF00FF00u);
  EXPECT_EQ(seen[2], 0xFF0000FFu);
  EXPECT_EQ(seen[3], 0xFFFF0000u);  // loops
  ani.Loop = false;
  ani.SetActive(true);
  ani.SetFrameIndex(2);
  // With Loop off, stepping from the last frame (2) deactivates the animation and leaves the index
  // at 2.
  ani.Step();
  EXPECT_FALSE(ani.Active());
  EXPECT_EQ(ani.FrameIndex(), 2);
  // The skin carries the fix page's frames.
  TPictureList skin(&form, L"ilfix", 64, 64);
  EXPECT_EQ(skin.Add(LoadSkin(L"WORKING_FRAMES")), 12);
}

}  // namespace
}  // namespace omk
