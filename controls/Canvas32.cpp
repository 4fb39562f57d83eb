/*
 * Keeps a memory DC with a top-down 32-bit DIB section selected into it, and attaches the DIB's
 * bits to pixels_. GDI drawing and Bitmap32 pixel operations thus share one surface. SetSize must
 * succeed before anything draws. DrawText saves the alpha byte of the area it touches and restores
 * it afterwards, because GDI text output does not keep alpha. CopyTo blits the whole surface.
 */
#include "controls/Canvas32.h"

#include <algorithm>
#include <vector>

namespace omk {

bool TCanvas32::SetSize(int width, int height) {
  // The same size with a DC already made keeps the existing surface and pixels.
  if (width == Width() && height == Height() && dc_) return true;
  // The old bitmap is selected back before bitmap_ is reset, since a bitmap still selected into a
  // DC cannot be deleted.
  if (dc_ && oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
  oldBitmap_ = nullptr;
  bitmap_.Reset();
  // pixels_ is detached before the DIB goes, so a failed resize leaves an empty canvas.
  pixels_.Attach(nullptr, 0, 0);
  if (width <= 0 || height <= 0) return false;
  if (!dc_) dc_.Reset(CreateCompatibleDC(nullptr));
  if (!dc_) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  // The negative height makes row 0 the top row, matching Bitmap32's row order.
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || !bits) return false;
  oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
  pixels_.Attach(static_cast<uint32_t*>(bits), width, height);
  return true;
}

SIZE TCanvas32::TextExtent(const std::wstring& text, HFONT font) const {
  SIZE size{0, 0};
  HDC dc = dc_ ? dc_.Get() : nullptr;
  UniqueMemoryDc scratch;
  // Without a canvas DC, a scratch memory DC serves for measuring and is freed on return.
  if (!dc) {
    scratch.Reset(CreateCompatibleDC(nullptr));
    dc = scratch.Get();
  }
  if (!dc) return size;
  SelectedObject selected(dc, font);
  if (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size)) return SIZE{0, 0};
  return size;
}

void TCanvas32::DrawText(const std::wstring& text, RECT rect, HFONT font, COLORREF color, UINT flags) {
  if (!dc_ || pixels_.Empty() || text.empty()) return;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // A glyph's ink may reach past the advance width that GetTextExtentPoint and
  // DT_END_ELLIPSIS measure (italic, ClearType, some Cyrillic faces by a pixel):
  // clip only above and below the rectangle and leave the font room at the sides.
  int overhang = 0;
  {
    SelectedObject selected(dc_.Get(), font);
    TEXTMETRICW tm{};
    // Example: a font 16 pixels high gives 5 pixels of room at each side.
    if (GetTextMetricsW(dc_.Get(), &tm)) overhang = tm.tmHeight / 4 + 1;
  }
  RECT clip{std::max<LONG>(rect.left - overhang, 0), std::max<LONG>(rect.top, 0),
            std::min<LONG>(rect.right + overhang, Width()), std::min<LONG>(rect.bottom, Height())};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  // Flushes pending GDI work, so the saved alpha reflects the current pixels.
  GdiFlush();
  std::vector<uint8_t> alpha;
  alpha.reserve(static_cast<size_t>(clip.right - clip.left) * (clip.bottom - clip.top));
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) alpha.push_back(AlphaOf(pixels_.Row(y)[x]));
  int saved = SaveDC(dc_.Get());
  // SaveDC and RestoreDC keep the narrowed clip region from outliving this call.
  IntersectClipRect(dc_.Get(), clip.left, clip.top, clip.right, clip.bottom);
  {
    SelectedObject selected(dc_.Get(), font);
    int oldMode = SetBkMode(dc_.Get(), TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc_.Get(), color);
    std::wstring copy = text;  // DT_MODIFYSTRING is never passed, but DrawTextW takes a writable buffer
    ::DrawTextW(dc_.Get(), copy.data(), static_cast<int>(copy.size()), &rect, flags | DT_NOCLIP);
    SetTextColor(dc_.Get(), oldColor);
    SetBkMode(dc_.Get(), oldMode);
  }
  if (saved) RestoreDC(dc_.Get(), saved);
  // Flushes again, so the text is in the bits before alpha is restored over it.
  GdiFlush();
  size_t i = 0;
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) {
      uint32_t& p = pixels_.Row(y)[x];
      p = (p & 0x00FFFFFF) | (uint32_t(alpha[i++]) << 24);
    }
}

void TCanvas32::CopyTo(HDC dc, int x, int y) const {
  // SRCCOPY copies the pixels unblended; an empty canvas draws nothing.
  if (dc_ && !pixels_.Empty()) BitBlt(dc, x, y, Width(), Height(), dc_.Get(), 0, 0, SRCCOPY);
}

}  // namespace omk
