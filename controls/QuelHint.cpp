/*
 * Turns the system tooltip window into the program's skinned hint. CreateHintWindow makes the
 * tooltip and calls PrepareHintWindow, which sets the font and margins. The owner then forwards
 * NM_CUSTOMDRAW to DrawHintWindow, which lets the system draw first and then, in the post-paint
 * stage, rounds the window with ShapeHintWindow and paints over it with PaintHintWindow.
 * PrepareHintWindow and PaintHintWindow share the same per-DPI font and margins, so the size the
 * system measures matches the text as it is drawn.
 */
#include "controls/QuelHint.h"

#include <map>

#include "controls/Canvas32.h"
#include "controls/Dpi.h"
#include "controls/DpiPicture.h"
#include "controls/Skin.h"

namespace omk {

namespace {

constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kMarginX = 7, kMarginY = 4;  // 96-DPI units

// One font per DPI, kept for the life of the program: tooltip windows hold
// the handle they were given.
const TFont& FontAt(int dpi) {
  // Entries are never removed, so each font handle stays valid for as long as any tooltip uses it.
  static std::map<int, TFont> fonts;
  auto it = fonts.find(dpi);
  // Each new DPI starts as a copy of HintFont, which carries its colour.
  if (it == fonts.end()) it = fonts.emplace(dpi, HintFont()).first;
  // Calls Handle so the font for this DPI is created before any caller needs its handle.
  it->second.Handle(dpi);
  return it->second;
}

}  // namespace

const TFont& HintFont() {
  static const TFont font = [] {
    TFont f;
    f.Color = RGB(51, 51, 51);
    return f;
  }();
  return font;
}

HWND CreateHintWindow(HWND owner, int dpi) {
  if (!owner) return nullptr;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  // Registers the common controls' window classes, among them the tooltip class, before the window
  // is created.
  InitCommonControlsEx(&icc);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!tooltip) return nullptr;
  // Setting a maximum width also lets the tooltip wrap long hints onto several lines, at 480 units
  // scaled to the DPI.
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(480, dpi));
  // The skinned hint draws its own border.
  SetWindowLongW(tooltip, GWL_STYLE, GetWindowLongW(tooltip, GWL_STYLE) & ~WS_BORDER);
  // SWP_FRAMECHANGED makes the system recompute the non-client area after the border style is
  // removed.
  SetWindowPos(tooltip, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  PrepareHintWindow(tooltip, dpi);
  return tooltip;
}

void PrepareHintWindow(HWND tooltip, int dpi) {
  if (!tooltip) return;
  HFONT font = FontAt(dpi).Handle(dpi);
  // The font is sent only when it differs, which avoids a needless WM_SETFONT on every
  // preparation.
  if (reinterpret_cast<HFONT>(SendMessageW(tooltip, WM_GETFONT, 0, 0)) != font)
    SendMessageW(tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  RECT margin{ScaleToDpi(kMarginX, dpi), ScaleToDpi(kMarginY, dpi), ScaleToDpi(kMarginX, dpi), ScaleToDpi(kMarginY, dpi)};
  SendMessageW(tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
}

void PaintHintWindow(HDC dc, int width, int height, const std::wstring& text, int dpi) {
  TCanvas32 canvas;
  // A zero size, a missing DC or a failed buffer allocation paints nothing.
  if (!dc || !canvas.SetSize(width, height)) return;
  Bitmap32& px = canvas.Pixels();
  px.Clear(ArgbOf(255, 248, 250, 252));
  Bitmap32 frame = NineAtDpi(LoadSkin(L"HINT_FRAME"), LoadSkin2x(L"HINT_FRAME"), {4, 4, 8, 8}, width, height, dpi);
  if (!frame.Empty()) px.Draw(frame, 0, 0);
  const TFont& font = FontAt(dpi);
  // Uses the same margins that PrepareHintWindow sent, so the wrapping matches the size the
  // tooltip computed.
  RECT r{ScaleToDpi(kMarginX, dpi), ScaleToDpi(kMarginY, dpi), width - ScaleToDpi(kMarginX, dpi),
         height - ScaleToDpi(kMarginY, dpi)};
  canvas.DrawText(text, r, font.Handle(dpi), font.Color, kTextFormat);
  // The hint is composed off-screen and copied in one step, over what the system drew.
  canvas.CopyTo(dc, 0, 0);
}

void ShapeHintWindow(HWND tooltip, int dpi) {
  RECT r{}, shaped{};
  if (!tooltip || !GetWindowRect(tooltip, &r)) return;
  // The region's box is in window coordinates, so a region set for the current size has its right
  // and bottom equal to the window's width and height.
  if (GetWindowRgnBox(tooltip, &shaped) != ERROR && shaped.right == r.right - r.left && shaped.bottom == r.bottom - r.top)
    return;  // shaped for this size already
  int d = 2 * ScaleToDpi(3, dpi);  // the frame's corner radius
  // The system owns the region once it is set, and frees the previous one.
  SetWindowRgn(tooltip, CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, d, d), FALSE);
}

LRESULT DrawHintWindow(NMTTCUSTOMDRAW& draw, const std::wstring& text, int dpi) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Lets the system draw normally and asks to be called again after it has finished.
      return CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT: {
      RECT client{};
      GetClientRect(draw.nmcd.hdr.hwndFrom, &client);
      ShapeHintWindow(draw.nmcd.hdr.hwndFrom, dpi);
      PaintHintWindow(draw.nmcd.hdc, client.right, client.bottom, text, dpi);
      return CDRF_DODEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace omk
