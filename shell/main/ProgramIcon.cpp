/*
 * Loads the program's icon resource 1 at the asked size and turns its colour bitmap into a 32-bit
 * picture with alpha. Icons without alpha get it from their mask.
 */
#include "shell/main/ProgramIcon.h"

#include <windows.h>

#include "platform/win/Handles.h"

namespace omk {

namespace {
// Lets UniqueResource destroy the loaded icon when it goes out of scope.
struct IconTraits {
  static HICON Invalid() { return nullptr; }
  static bool IsValid(HICON h) { return h != nullptr; }
  static void Close(HICON icon) { DestroyIcon(icon); }
};
using UniqueIcon = UniqueResource<HICON, IconTraits>;

// The rows of a bitmap as 32-bit top-down pixels; empty when it cannot be read.
Bitmap32 ReadBits(HBITMAP bitmap, int size) {
  Bitmap32 out(size, size, 0);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = size;
  // A negative height asks for rows from the top down.
  bi.bmiHeader.biHeight = -size;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  int rows = GetDIBits(screen, bitmap, 0, size, out.Bits(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // Anything short of every row counts as unreadable.
  return rows == size ? out : Bitmap32();
}
}  // namespace

Bitmap32 ProgramIconPicture(int size) {
  if (size <= 0) return {};
  UniqueIcon icon(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
  if (!icon) return {};
  ICONINFO info{};
  if (!GetIconInfo(icon.Get(), &info)) return {};
  // GetIconInfo makes copies of the bitmaps that the caller must delete; these wrappers do that on
  // every return below.
  UniqueGdiObject colour(info.hbmColor), mask(info.hbmMask);
  if (!info.hbmColor) return {};
  Bitmap32 picture = ReadBits(info.hbmColor, size);
  if (picture.Empty()) return {};
  bool anyAlpha = false;
  // One pixel with alpha above zero means the icon carries its own alpha.
  for (int i = 0; i < size * size && !anyAlpha; ++i) anyAlpha = AlphaOf(picture.Bits()[i]) != 0;
  if (!anyAlpha) {
    // An icon without an alpha channel: its mask says which pixels show.
    Bitmap32 maskBits = ReadBits(info.hbmMask, size);
    for (int i = 0; i < size * size; ++i) {
      // A black mask pixel marks a pixel that shows. Without a readable mask every pixel is made
      // opaque.
      bool shows = maskBits.Empty() || (maskBits.Bits()[i] & 0xFFFFFF) == 0;
      picture.Bits()[i] = (picture.Bits()[i] & 0xFFFFFF) | (shows ? 0xFF000000u : 0u);
    }
  }
  return picture;
}

}  // namespace omk
