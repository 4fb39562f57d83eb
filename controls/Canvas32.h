#pragma once
// A 32-bit drawing surface: a DIB section that GDI draws text on and whose
// pixels are a Bitmap32 for blended drawing. GDI text clears the alpha
// channel of the pixels it touches, so DrawText keeps the alpha values that
// were there before.
#include <windows.h>

#include <string>

#include "controls/Bitmap32.h"
#include "platform/win/Handles.h"

namespace omk {

class TCanvas32 {
 public:
  TCanvas32() = default;
  TCanvas32(const TCanvas32&) = delete;
  TCanvas32& operator=(const TCanvas32&) = delete;

  // Resizes; the pixels are then undefined. False when the surface cannot be made.
  bool SetSize(int width, int height);
  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }
  Bitmap32& Pixels() { return pixels_; }
  const Bitmap32& Pixels() const { return pixels_; }
  HDC Dc() const { return dc_.Get(); }

  // Size of text in font as GDI measures it (an "&" counts as a character).
  SIZE TextExtent(const std::wstring& text, HFONT font) const;
  // Draws text transparently with DrawTextW and the given DT_ flags.
  void DrawText(const std::wstring& text, RECT rect, HFONT font, COLORREF color, UINT flags);
  // Copies the pixels onto dc at (x, y), unblended.
  void CopyTo(HDC dc, int x, int y) const;

 private:
  UniqueMemoryDc dc_;
  UniqueGdiObject bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  Bitmap32 pixels_;
};

inline uint32_t ArgbOfColor(COLORREF c, uint8_t alpha = 255) {
  return ArgbOf(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace omk
