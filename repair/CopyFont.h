#pragma once
// Giving one control's font the face of another's.
#include "controls/Font.h"

namespace omk {

// Copies name, character set and size; style and colour stay the target's.
inline void CopyFont(TFont& target, const TFont& source) {
  target.Name = source.Name;
  target.Charset = source.Charset;
  target.Size = source.Size;
}

}  // namespace omk
