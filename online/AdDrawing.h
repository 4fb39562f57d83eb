#pragma once
// Where the advertisement area draws its picture and title for each layout,
// relative to the area: the placement (left L, top T, width W, height H), the
// picture's size w x h, the title's size and the height of the letter "a".
//
//   layout            picture at                  title in
//   0 picture left    L, T                        L + w, T + |h - a| / 2 .. L + w + W, T + H
//   1 picture above   L, T                        L, T + h .. L + W, T + H
//   2 title left      L + title width, T          L, T + |h - a| / 2 .. L + W, T + H
//   3 title above     L, T + title height         L, T .. L + W, T + H
//   4 picture only    (the image control shows it)
//   5 title only                                  L, T .. L + W, T + H
//
// Layouts 0 to 3 without a picture become layout 5 and draw nothing in that
// paint; any other layout draws nothing.
namespace omk {

struct AdBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct AdPlacement {
  int left = 0, top = 0, width = 0, height = 0;
};

struct AdDrawing {
  int layout = 0;        // the layout to keep (5 when 0 to 3 had no picture)
  bool picture = false;  // draw the picture in pictureBox
  AdBox pictureBox;
  bool title = false;  // draw the title in titleBox
  AdBox titleBox;
  bool titleFirst = false;  // the picture goes over the title (layouts 2 and 3)
};

AdDrawing AdLayoutDrawing(int layout, const AdPlacement& place, bool hasPicture, int pictureWidth, int pictureHeight,
                          int titleWidth, int titleHeight, int letterHeight);

}  // namespace omk
