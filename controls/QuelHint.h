#pragma once
// The skinned hint window. The system's tooltip window keeps what it does
// well (the hover delay, placement on the screen, relaying the mouse of
// every tool), and is drawn here: the skin picture HINT_FRAME (its twin
// above 96 DPI) behind the hint text in the program's font at the window's
// DPI.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "controls/Font.h"

namespace omk {

// The hint text's font (its colour included).
const TFont& HintFont();
// A new skinned hint window owned by owner, prepared for dpi (null when the
// system could not make it). The owner destroys it.
HWND CreateHintWindow(HWND owner, int dpi);
// Gives a tooltip window the font and margins for dpi, so that it sizes
// itself to the text as it will be drawn.
void PrepareHintWindow(HWND tooltip, int dpi);
// Paints a hint window's client area of size width x height into dc.
void PaintHintWindow(HDC dc, int width, int height, const std::wstring& text, int dpi);
// Rounds a hint window's corners as the skin's frame does, for its present
// size (done when it paints, after the system sized it).
void ShapeHintWindow(HWND tooltip, int dpi);
// Answers a tooltip's NM_CUSTOMDRAW: asks for the stage after the system's
// drawing and then paints over it.
LRESULT DrawHintWindow(NMTTCUSTOMDRAW& draw, const std::wstring& text, int dpi);

}  // namespace omk
