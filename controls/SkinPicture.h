#pragma once
// The operations that turn one skin picture into the pictures a control
// paints: cutting one state out of a strip, and three-part and nine-part
// resizing, where the edges keep their pixels and the middle is tiled.
// Each answers a new picture, or an empty one ("none") when its input does
// not allow the operation.
#include <array>
#include <optional>

#include "controls/Bitmap32.h"

namespace omk {

// Positions inside one state picture (not margins): columns 0..Left-1 form
// the left part, Left..Right-1 the middle, Right..width-1 the right part;
// rows likewise with Top and Bottom.
struct TQuelUIPadding {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Row by row: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
using NineParts = std::array<Bitmap32, 9>;

// The index-th of count equally wide pictures side by side in strip.
Bitmap32 CutState(const Bitmap32& strip, int count, int index);
// picture at a new width: left part at the left edge, middle part tiled,
// right part flush right; alpha multiplied by opacity / 255.
Bitmap32 MakeThreePart(const Bitmap32& picture, int left, int right, int opacity, int width);
// The nine parts of picture cut along the split, alpha multiplied by opacity / 255.
std::optional<NineParts> SplitNine(const Bitmap32& picture, const TQuelUIPadding& split, int opacity);
// A picture of width x height: corners copied, edges and centre tiled.
Bitmap32 JoinNine(int width, int height, const NineParts& parts);
// Multiplies every alpha value of picture by opacity / 255, in place.
void FadePicture(Bitmap32& picture, int opacity);

}  // namespace omk
