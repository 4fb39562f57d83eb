#pragma once
// A Gaussian blur of a 32-bit picture, in place.
#include "controls/Bitmap32.h"

namespace omk {

// Blurs with a Gaussian of the given radius (three sigmas); radius 0 or less
// leaves the picture as it is.
void GaussianBlur(Bitmap32& picture, int radius);

}  // namespace omk
