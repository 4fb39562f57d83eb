#pragma once
// The pictures of the Like It window, drawn at a scale (1 for 96 DPI, 2 for
// twice that): the rating's five stars and the round icons of e-mail and the
// two social services.
#include "controls/Bitmap32.h"

namespace omk {

enum class LikeitIcon { Mail, Facebook, Twitter };

// 110 x 22 at scale 1.
Bitmap32 RatingPicture(int scale);
// 32 x 32 at scale 1.
Bitmap32 LikeitIconPicture(LikeitIcon icon, int scale);

}  // namespace omk
