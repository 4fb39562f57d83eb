/*
 * Loads pictures into Bitmap32 through the flat GDI+ API and saves them as PNG. Each public
 * function makes sure GDI+ has started, loads a GpImage held by UniqueImage, and converts it.
 * FromImage locks bitmaps directly as 32-bit ARGB; every other image, or a bitmap that cannot be
 * locked, goes to PixelsOf, which draws it into a new ARGB bitmap. Metafiles go straight to
 * PixelsOf at a requested size or at one worked out from the file. A failure at any step gives an
 * empty Bitmap32, or false when saving.
 */
#include "controls/Picture.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
// The flat GDI+ interface, without its class wrappers.
#include <gdiplus.h>

#include <cstring>
#include <memory>

#include "platform/win/Handles.h"

namespace omk {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

struct ImageDeleter {
  void operator()(GpImage* image) const { GdipDisposeImage(image); }
};
using UniqueImage = std::unique_ptr<GpImage, ImageDeleter>;

// The picture's pixels as 32-bit colour with alpha, whatever its own format.
Bitmap32 PixelsOf(GpImage* image, int width, int height) {
  Bitmap32 out;
  // Sizes above 32768 are refused, which bounds the allocation and the width*4 byte counts below.
  if (!image || width <= 0 || height <= 0 || width > 32768 || height > 32768) return out;
  GpBitmap* target = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &target) != Ok) return out;
  UniqueImage targetHolder(target);
  GpGraphics* graphics = nullptr;
  if (GdipGetImageGraphicsContext(target, &graphics) != Ok) return out;
  // SourceCopy writes the source's alpha as it is instead of blending onto the new bitmap's
  // cleared pixels. Bicubic filtering and half-pixel offset matter when the image is drawn at a
  // size other than its own.
  GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
  GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
  GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
  GpStatus drawn = GdipDrawImageRectI(graphics, image, 0, 0, width, height);
  // The graphics context is deleted before the bitmap's bits are locked.
  GdipDeleteGraphics(graphics);
  if (drawn != Ok) return out;
  GpRect rect{0, 0, width, height};
  BitmapData data{};
  if (GdipBitmapLockBits(target, &rect, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) return out;
  out.SetSize(width, height);
  // The source is stepped by Stride, not by width*4, because its rows may be padded. The rows of
  // out are packed.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.Row(y), static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                static_cast<size_t>(width) * 4);
  GdipBitmapUnlockBits(target, &data);
  return out;
}

Bitmap32 FromImage(GpImage* image) {
  UINT w = 0, h = 0;
  if (!image || GdipGetImageWidth(image, &w) != Ok || GdipGetImageHeight(image, &h) != Ok) return {};
  ImageType type = ImageTypeUnknown;
  // If the type cannot be read it stays Unknown, and the image goes to PixelsOf.
  GdipGetImageType(image, &type);
  if (type == ImageTypeBitmap) {
    // Bitmaps of any format are read by locking them as 32-bit ARGB, which
    // keeps the colour of half-transparent pixels exact.
    GpRect rect{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
    BitmapData data{};
    auto* bitmap = static_cast<GpBitmap*>(image);
    if (w > 0 && h > 0 && w <= 32768 && h <= 32768 &&
        GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead, PixelFormat32bppARGB, &data) == Ok) {
      Bitmap32 out(static_cast<int>(w), static_cast<int>(h));
      for (UINT y = 0; y < h; ++y)
        std::memcpy(out.Row(static_cast<int>(y)), static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride, w * 4);
      GdipBitmapUnlockBits(bitmap, &data);
      return out;
    }
  }
  return PixelsOf(image, static_cast<int>(w), static_cast<int>(h));
}

bool PngEncoder(CLSID* clsid) {
  UINT count = 0, size = 0;
  // The byte size covers the codec array plus the strings its members point at, so one buffer
  // holds both.
  if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0) return false;
  std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.get());
  if (GdipGetImageEncoders(count, size, codecs) != Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    // The encoder is found by a case-insensitive match on its MIME type.
    if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, L"image/png") == 0) {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

bool EnsureGdiplus() {
  // A function-local static runs its initialiser once. A failed start is remembered, so each later
  // call answers false without trying again.
  static const bool started = [] {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // Never shut down: pictures may live until the process ends.
    return GdiplusStartup(&token, &input, nullptr) == Ok;
  }();
  return started;
}

Bitmap32 LoadPicture(const std::wstring& path) {
  if (!EnsureGdiplus() || path.empty()) return {};
  GpImage* image = nullptr;
  if (GdipLoadImageFromFile(path.c_str(), &image) != Ok) return {};
  UniqueImage holder(image);
  return FromImage(image);
}

Bitmap32 LoadPictureFromMemory(const void* data, std::size_t length) {
  // The upper limit keeps length within the UINT that SHCreateMemStream takes.
  if (!EnsureGdiplus() || !data || length == 0 || length > 0x7FFFFFFF) return {};
  ComPtr<IStream> stream(SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(length)));
  if (!stream) return {};
  GpImage* image = nullptr;
  if (GdipLoadImageFromStream(stream.Get(), &image) != Ok) return {};
  UniqueImage holder(image);
  return FromImage(image);
}

Bitmap32 LoadMetafile(const std::wstring& path, int width, int height) {
  if (!EnsureGdiplus() || path.empty()) return {};
  GpImage* image = nullptr;
  if (GdipLoadImageFromFile(path.c_str(), &image) != Ok) return {};
  UniqueImage holder(image);
  if (width <= 0 || height <= 0) {
    REAL w = 0, h = 0;
    if (GdipGetImageDimension(image, &w, &h) != Ok) return {};
    // The dimension is in hundredths of a millimetre for metafiles.
    ImageType type = ImageTypeUnknown;
    GdipGetImageType(image, &type);
    if (type == ImageTypeMetafile) {
      // There are 2540 hundredths of a millimetre to an inch, and 96 pixels to an inch at 96 DPI,
      // so 5080 becomes 192 px.
      w = w * 96.0f / 2540.0f;
      h = h * 96.0f / 2540.0f;
    }
    // Adding 0.5 before truncating rounds positive sizes to the nearest pixel.
    width = static_cast<int>(w + 0.5f);
    height = static_cast<int>(h + 0.5f);
  }
  Bitmap32 out = PixelsOf(image, width, height);
  return out;
}

bool SavePng(const Bitmap32& picture, const std::wstring& path) {
  if (!EnsureGdiplus() || picture.Empty()) return false;
  CLSID png;
  if (!PngEncoder(&png)) return false;
  GpBitmap* bitmap = nullptr;
  // Scan0 is read-only here: the encoder only reads it.
  if (GdipCreateBitmapFromScan0(picture.Width(), picture.Height(), picture.Width() * 4, PixelFormat32bppARGB,
                                reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.Bits())), &bitmap) != Ok)
    return false;
  UniqueImage holder(bitmap);
  return GdipSaveImageToFile(bitmap, path.c_str(), &png, nullptr) == Ok;
}

}  // namespace omk
