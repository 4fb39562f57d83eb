#pragma once
// The running program's own icon (resource 1) as a picture, for the logo in
// the main window's caption bar.
#include "controls/Bitmap32.h"

namespace omk {

// The icon's picture of size x size pixels (the system picks the closest
// image of the icon and scales it); empty when the program has no icon 1.
Bitmap32 ProgramIconPicture(int size);

}  // namespace omk
