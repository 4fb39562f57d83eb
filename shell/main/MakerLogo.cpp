/*
 * Draws the maker's logo plate: a white canvas, the two-coloured name right-aligned, and the mark
 * to its left.
 */
#include "shell/main/MakerLogo.h"

#include "controls/Canvas32.h"
#include "controls/Font.h"
#include "controls/Skin.h"

namespace omk {

Bitmap32 MakerLogoPlate(int scale) {
  // A scale below 1 is drawn at 1.
  if (scale < 1) scale = 1;
  const int w = kLogoPlateWidth * scale, h = kLogoPlateHeight * scale;
  TCanvas32 canvas;
  if (!canvas.SetSize(w, h)) return {};
  // Text is drawn on opaque white: GDI text leaves the alpha it finds.
  canvas.Pixels().Clear(ArgbOf(255, 255, 255, 255));
  TFont font;
  font.Name = L"Tahoma";
  font.Size = 14;
  font.Style = fsBold;
  // Drawing at 96 times the scale makes the 14-point font grow with the plate.
  const int dpi = 96 * scale;
  HFONT handle = font.Handle(dpi);
  const std::wstring first = L"Orvel", second = L"soft";
  const SIZE a = canvas.TextExtent(first, handle), b = canvas.TextExtent(second, handle);
  const int right = w - 2 * scale;
  // Both parts together end 2 x scale pixels from the right edge; the second part starts where the
  // first ends.
  int x = right - a.cx - b.cx;
  const int top = (h - a.cy) / 2;
  canvas.DrawText(first, RECT{x, top, x + a.cx, top + a.cy}, handle, RGB(0, 90, 170), DT_SINGLELINE | DT_NOPREFIX);
  canvas.DrawText(second, RECT{x + a.cx, top, right, top + b.cy}, handle, RGB(112, 118, 126),
                  DT_SINGLELINE | DT_NOPREFIX);
  // Any scale other than 1 takes the double-size mark.
  const Bitmap32& mark = scale == 1 ? LoadSkin(L"MAKER_MARK") : LoadSkin2x(L"MAKER_MARK");
  // The mark sits 5 x scale pixels left of the name, centred in height.
  if (!mark.Empty()) canvas.Pixels().Draw(mark, x - mark.Width() - 5 * scale, (h - mark.Height()) / 2);
  return Bitmap32(canvas.Pixels());
}

}  // namespace omk
