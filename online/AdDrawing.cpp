/*
 * Computes the picture and title boxes for one paint of the advertisement area from the placement,
 * the picture's size and the title's measurements, following the header's table.
 */
#include "online/AdDrawing.h"

#include <cstdlib>

#include "online/AdDefinition.h"

namespace omk {

AdDrawing AdLayoutDrawing(int layout, const AdPlacement& p, bool hasPicture, int w, int h, int titleWidth,
                          int titleHeight, int letterHeight) {
  AdDrawing d;
  d.layout = layout;
  const int L = p.left, T = p.top, W = p.width, H = p.height;
  // Layouts 0 to 3 need a picture; without one the result asks for layout 5 but draws nothing in
  // this paint.
  const bool withPicture = layout >= alPictureLeft && layout <= alTitleAbove;
  if (withPicture && !hasPicture) {
    d.layout = alTitleOnly;
    return d;
  }
  // Offsets the title by half the gap between picture height and letter height: a picture 40 high
  // and a letter 14 high give T + 13; abs keeps the offset below T when the letter is taller.
  const int middle = T + std::abs(h - letterHeight) / 2;
  switch (layout) {
    case alPictureLeft:
      d.pictureBox = {L, T, L + w, T + h};
      d.titleBox = {L + w, middle, L + w + W, T + H};
      break;
    case alPictureAbove:
      d.pictureBox = {L, T, L + w, T + h};
      d.titleBox = {L, T + h, L + W, T + H};
      break;
    case alTitleLeft:
      d.titleBox = {L, middle, L + W, T + H};
      // The picture starts where the measured title ends.
      d.pictureBox = {L + titleWidth, T, L + titleWidth + w, T + h};
      d.titleFirst = true;
      break;
    case alTitleAbove:
      d.titleBox = {L, T, L + W, T + H};
      d.pictureBox = {L, T + titleHeight, L + w, T + titleHeight + h};
      d.titleFirst = true;
      break;
    case alTitleOnly:
      d.titleBox = {L, T, L + W, T + H};
      d.title = true;
      return d;
    default:
      return d;
  }
  // Only layouts 0 to 3 reach here, and they draw both parts.
  d.picture = d.title = true;
  return d;
}

}  // namespace omk
