#include "controls/PageStyle.h"

#include "controls/Skin.h"

namespace omk {

void StyleButton(TQuelButton& button, TButtonKind kind, const wchar_t* caption) {
  const wchar_t* skin = kind == TButtonKind::Primary ? L"BUTTON_PRIMARY" : L"BUTTON_SECONDARY";
  button.ImgBtn = LoadSkin(skin);
  button.ImgBtn2x = LoadSkin2x(skin);
  button.BtnSplit = {8, 0, 32, 0};
  button.SetTransparent(true);
  for (TFont* f : button.StateFonts()) {
    f->Style = fsBold;
    f->Color = kind == TButtonKind::Primary ? kWhite : kDarkText;
    f->Size = 9;  // base size plus its tag of 1
  }
  button.FontDisable.Color = kDisabledText;
  button.Tag = 1;
  button.SetCaption(caption);
}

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

void StyleHeading(TQuelLabel& label, COLORREF colour, bool bold) {
  label.SetTransparent(true);
  label.Font.Style = bold ? fsBold : 0;
  label.Font.Color = colour;
  label.Font.Size = 10;  // base size plus its tag of 2
  label.Tag = 2;
  StylePlainText(label);
}

void StylePlainText(TQuelLabel& label) {
  label.SetFontOver(label.Font);
  label.SetFontDown(label.Font);
  label.SetSupportMouseOverDown(false);
}

}  // namespace omk
