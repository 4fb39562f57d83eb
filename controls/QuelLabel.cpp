/*
 * Paints a caption whose font follows the disabled, pressed and hover states, with an optional
 * glyph in front and an optional glow behind. Each setter returns early when the value is
 * unchanged, and otherwise repaints through Change. PaintContent works out the text rectangle and
 * the truncation flag for the current size, stores both for TextRect and Truncated, and passes the
 * truncation state to UpdateTruncationHint. DrawGlowText builds the glow from a mask of the text.
 */
#include "controls/QuelLabel.h"

#include <algorithm>

#include "controls/Blur.h"

namespace omk {

TQuelLabel::TQuelLabel(TWinControl* parent, std::wstring name) : TQuelUIGraphicControl(parent, std::move(name)) {
  // The disabled font defaults to grey; the other state fonts keep TFont's defaults.
  fontDisable_.Color = RGB(128, 128, 128);
}

void TQuelLabel::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Change();
}

void TQuelLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Change();
}

void TQuelLabel::SetWordBreak(bool wordBreak) {
  if (wordBreak == wordBreak_) return;
  wordBreak_ = wordBreak;
  Change();
}

void TQuelLabel::SetGraph(const Bitmap32& graph) {
  if (graph == graph_.Base()) return;
  graph_ = graph;
  Change();
}

void TQuelLabel::SetGraph(const Bitmap32& graph, const Bitmap32& twice) {
  if (graph == graph_.Base() && twice == graph_.Twice()) return;
  graph_ = DpiPicture(graph, twice);
  Change();
}

void TQuelLabel::SetBlurColor(std::optional<COLORREF> color) {
  if (color == blurColor_) return;
  blurColor_ = color;
  Change();
}

void TQuelLabel::SetFontOver(const TFont& font) {
  if (font == fontOver_) return;
  fontOver_ = font;
  Change();
}

void TQuelLabel::SetFontDown(const TFont& font) {
  if (font == fontDown_) return;
  fontDown_ = font;
  Change();
}

void TQuelLabel::SetFontDisable(const TFont& font) {
  if (font == fontDisable_) return;
  fontDisable_ = font;
  Change();
}

void TQuelLabel::SetSupportMouseOverDown(bool support) {
  supportMouseOverDown_ = support;
  // With state fonts off there is nothing to change on hover, so hover repaints are turned off
  // too.
  RepaintOnHover = support;
}

const TFont& TQuelLabel::StateFont() const {
  // Precedence is disabled, then pressed, then hover, then the plain Font; the press and hover
  // fonts apply only while supportMouseOverDown_ is set.
  if (!Enabled()) return fontDisable_;
  if (supportMouseOverDown_ && Pressed()) return fontDown_;
  if (supportMouseOverDown_ && Hovered()) return fontOver_;
  return Font;
}

void TQuelLabel::MouseDown(TMouseButton button, int x, int y) {
  TQuelUIGraphicControl::MouseDown(button, x, y);
  // Repaints so the pressed font appears or goes away at once.
  if (supportMouseOverDown_) Repaint();
}

void TQuelLabel::MouseUp(TMouseButton button, int x, int y) {
  TQuelUIGraphicControl::MouseUp(button, x, y);
  if (supportMouseOverDown_) Repaint();
}

void TQuelLabel::PaintContent(TCanvas32& buffer) {
  // Reset first so an empty caption leaves an empty text rectangle.
  textRect_ = RECT{};
  if (caption_.empty()) return;
  const int L = 0, T = 0;
  const int w = buffer.Width(), h = buffer.Height();
  const TFont& font = StateFont();
  HFONT hfont = font.Handle(Dpi());
  SIZE size = buffer.TextExtent(caption_, hfont);
  int cw = size.cx, ch = size.cy;
  bool truncated = false;
  int left, right;
  if (alignment_ != taLeftJustify) {
    left = 0;
    right = w;
    // Centred and right-aligned text spans the full width and counts as truncated only when it is
    // wider than the control and is not word-wrapped.
    truncated = w < cw && !wordBreak_;
  } else {
    left = Scale(2);
    if (!graph_.Empty()) {
      int gw = Scale(graph_.Width()), gh = Scale(graph_.Height());
      // The glyph sits 2 units from the left, vertically centred, and the text starts 2 units
      // after it.
      int gx = L + Scale(2), gy = (h - gh) / 2 + T;
      graph_.DrawInto(buffer.Pixels(), {gx, gy, gx + gw, gy + gh}, Dpi());
      left += gw + Scale(2);
    }
    right = left + cw;
    // Example at 96 DPI: w 100, no glyph, cw 120. Then left is 2 and right would be 122, so right
    // is clamped to 98 and, without word break, truncated is set.
    if (right >= w - Scale(2)) {
      right = w - Scale(2);
      if (!wordBreak_ && left + cw > right) truncated = true;
    }
  }
  int top = (h - ch) / 2;
  // A single line is centred vertically; wrapped text, or text taller than the control, starts at
  // the top, and wrapped text uses the full height.
  if (top < 0 || wordBreak_) top = 0;
  int bottom = top + ch;
  if (bottom > h || wordBreak_) bottom = h;
  textRect_ = RECT{left + L, top + T, right + L, bottom + T};
  UINT flags = DT_END_ELLIPSIS;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT | DT_SINGLELINE;
  else if (alignment_ == taCenter) flags |= DT_CENTER | DT_SINGLELINE;
  else flags |= DT_LEFT | (wordBreak_ ? DT_WORDBREAK : DT_SINGLELINE);
  if (ShowAccelChar) flags |= DT_NOPREFIX;
  if (blurColor_)
    DrawGlowText(buffer, caption_, textRect_, hfont, font.Color, *blurColor_, Scale(BlurRadius), flags);
  else
    buffer.DrawText(caption_, textRect_, hfont, font.Color, flags);
  truncated_ = truncated;
  // Uses the state just computed, so the truncation hint follows every repaint.
  UpdateTruncationHint(truncated, caption_);
}

void DrawGlowText(TCanvas32& buffer, const std::wstring& text, RECT rect, HFONT font, COLORREF textColor,
                  COLORREF glowColor, int radius, UINT flags) {
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  TCanvas32 mask;
  if (w <= 0 || h <= 0 || !mask.SetSize(w, h)) return;
  // The text in white on black gives the glow's shape as brightness.
  mask.Pixels().Clear(ArgbOf(255, 0, 0, 0));
  mask.DrawText(text, RECT{0, 0, w, h}, font, RGB(255, 255, 255), flags);
  Bitmap32 glow(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = mask.Pixels().Row(y)[x];
      // Takes the brightest channel as coverage, so coloured anti-aliasing pixels of the white
      // text still count fully.
      uint8_t a = std::max({uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
      glow.Row(y)[x] = ArgbOfColor(glowColor, a);
    }
  // The blur spreads that alpha outward into a soft halo around the glyph shapes.
  GaussianBlur(glow, radius);
  // Blurring thins the text's coverage out: strengthen it so the glow shows.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& p = glow.Row(y)[x];
      // Triples the alpha and caps it at 255: 60 becomes 180, and 100 or more becomes 255; the
      // colour bits are kept.
      p = (p & 0x00FFFFFF) | (uint32_t(std::min(255, AlphaOf(p) * 3)) << 24);
    }
  buffer.Pixels().Draw(glow, rect.left, rect.top);
  // The sharp text is drawn last, over its own glow.
  buffer.DrawText(text, rect, font, textColor, flags);
}

}  // namespace omk
