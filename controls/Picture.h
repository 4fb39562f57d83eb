#pragma once
// Pictures from files and memory through GDI+: PNG (with its alpha), JPEG,
// BMP, icons and Windows metafiles, all as 32-bit pictures; PNG saving.
// Each loader answers an empty picture when the input cannot be read.
#include <cstddef>
#include <string>

#include "controls/Bitmap32.h"

namespace omk {

// Starts GDI+ once for the process; false when it cannot start.
bool EnsureGdiplus();
Bitmap32 LoadPicture(const std::wstring& path);
Bitmap32 LoadPictureFromMemory(const void* data, std::size_t length);
// Metafiles have no pixel size of their own: they are drawn at width x height
// (or at their own size at 96 DPI when 0).
Bitmap32 LoadMetafile(const std::wstring& path, int width = 0, int height = 0);
bool SavePng(const Bitmap32& picture, const std::wstring& path);

}  // namespace omk
