#pragma once
// How a line of text sits in its control's width.

namespace omk {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace omk
