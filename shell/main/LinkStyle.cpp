#include "shell/main/LinkStyle.h"

namespace omk {

void StyleLink(TQuelLabel& label) {
  label.Font.Color = kLinkBlue;
  TFont over = label.Font;
  over.Color = kLinkHover;
  over.Style |= fsUnderline;
  label.SetFontOver(over);
  // Pressed, the mouse is still over the link: it keeps the hover look.
  label.SetFontDown(over);
  label.SetSupportMouseOverDown(true);
}

void StylePlainText(TQuelLabel& label) { label.SetSupportMouseOverDown(false); }

}  // namespace omk
