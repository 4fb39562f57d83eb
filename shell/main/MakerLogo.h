#pragma once
// The maker's logo plate in the main window's header: its mark and the
// name "Orvelsoft" on the header's white, right-aligned in the plate.
#include "controls/Bitmap32.h"

namespace omk {

constexpr int kLogoPlateWidth = 146, kLogoPlateHeight = 26;

// The plate at scale times its 96-DPI size (1 or 2); opaque white with the
// mark and the name drawn over it. The mark is left out when the program
// carries no MAKER_MARK picture.
Bitmap32 MakerLogoPlate(int scale);

}  // namespace omk
