#pragma once
// A font description with its GDI font made on demand for one DPI. Copies
// share the made font until one of them changes.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win/Handles.h"

namespace omk {

enum FontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont {
 public:
  std::wstring Name = L"Tahoma";  // the platform's default font
  int Size = 8;                    // points
  unsigned Style = 0;              // FontStyle bits
  COLORREF Color = RGB(0, 0, 0);
  BYTE Charset = DEFAULT_CHARSET;

  bool Bold() const { return (Style & fsBold) != 0; }
  // The GDI font at dpi; null when it cannot be made. Valid until this
  // description changes or is destroyed.
  HFONT Handle(int dpi) const;
  // Pixel height of the font's cell at dpi (for tests and layout).
  int PixelHeight(int dpi) const;
  bool operator==(const TFont& o) const {
    return Name == o.Name && Size == o.Size && Style == o.Style && Color == o.Color && Charset == o.Charset;
  }
  bool operator!=(const TFont& o) const { return !(*this == o); }

 private:
  struct Made {
    std::wstring name;
    int size = 0, dpi = 0;
    unsigned style = 0;
    BYTE charset = 0;
    UniqueGdiObject font;
  };
  mutable std::shared_ptr<Made> made_;
};

}  // namespace omk
