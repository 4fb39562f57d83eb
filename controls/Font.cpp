/*
 * Makes a GDI font for a TFont at one DPI and keeps it until the description or the DPI changes.
 */
#include "controls/Font.h"

namespace omk {

HFONT TFont::Handle(int dpi) const {
  // The made font is reused while every field that shapes it, and the dpi, still match. Color is
  // left out of the comparison because a GDI font carries no colour.
  if (made_ && made_->name == Name && made_->size == Size && made_->dpi == dpi && made_->style == Style &&
      made_->charset == Charset)
    return static_cast<HFONT>(made_->font.Get());
  auto made = std::make_shared<Made>();
  made->name = Name;
  made->size = Size;
  made->dpi = dpi;
  made->style = Style;
  made->charset = Charset;
  LOGFONTW lf{};
  // A negative height asks GDI for the character height. Example: 8 points at 96 DPI gives
  // -MulDiv(8, 96, 72) = -11 px.
  lf.lfHeight = -MulDiv(Size, dpi, 72);
  lf.lfWeight = Bold() ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (Style & fsItalic) ? TRUE : FALSE;
  lf.lfUnderline = (Style & fsUnderline) ? TRUE : FALSE;
  lf.lfStrikeOut = (Style & fsStrikeOut) ? TRUE : FALSE;
  lf.lfCharSet = Charset;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(lf.lfFaceName, Name.c_str(), LF_FACESIZE);
  made->font.Reset(CreateFontIndirectW(&lf));
  // A new Made replaces the shared pointer rather than being changed in place, so copies that
  // still share the old font keep a valid handle.
  made_ = made;
  return static_cast<HFONT>(made_->font.Get());
}

int TFont::PixelHeight(int dpi) const { return MulDiv(Size, dpi, 72); }

}  // namespace omk
