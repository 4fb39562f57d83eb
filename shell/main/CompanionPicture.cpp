/*
 * Builds the names of an issue picture's companion files and loads pictures into picture lists,
 * cutting a strip into images of the list's size.
 */
#include "shell/main/CompanionPicture.h"

#include <windows.h>

#include "controls/Picture.h"

namespace omk {

std::wstring CompanionPath(const std::wstring& path, const std::wstring& prefix) {
  // An empty path gives an empty name instead of a bare prefix.
  if (path.empty()) return {};
  size_t slash = path.find_last_of(L"\\/");
  size_t nameAt = slash == std::wstring::npos ? 0 : slash + 1;
  // "C:\pics\a.png" with prefix "m_" gives "C:\pics\m_a.png"; "a.png" with no folder gives
  // "m_a.png".
  return path.substr(0, nameAt) + prefix + path.substr(nameAt);
}

int AddPicture(TPictureList& list, const Bitmap32& picture) {
  const int w = list.Width(), h = list.Height();
  // An empty picture, or a list without a usable image size, adds nothing.
  if (picture.Empty() || w <= 0 || h <= 0) return -1;
  int last = -1;
  if (picture.Width() == w && picture.Height() == h) return list.Add(picture) > 0 ? list.Count() - 1 : -1;
  // A 16 x 16 list and a 64 x 16 picture give four images cut at x = 0, 16, 32 and 48. A size that
  // fits neither way adds nothing and returns -1.
  if (picture.Height() == h && picture.Width() % w == 0) {
    for (int x = 0; x < picture.Width(); x += w) {
      Bitmap32 one(w, h);
      one.CopyFrom(picture, {x, 0, x + w, h}, 0, 0);
      if (list.Add(one) > 0) last = list.Count() - 1;
    }
  } else if (picture.Width() == w && picture.Height() % h == 0) {
    for (int y = 0; y < picture.Height(); y += h) {
      Bitmap32 one(w, h);
      one.CopyFrom(picture, {0, y, w, y + h}, 0, 0);
      if (list.Add(one) > 0) last = list.Count() - 1;
    }
  }
  return last;
}

int AddPictureFile(TPictureList& list, const std::wstring& path) {
  // A file that is not there is skipped before any attempt to load it.
  if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return -1;
  return AddPicture(list, LoadPicture(path));
}

Bitmap32 SliceFrame(const Bitmap32& picture, int n, int i) {
  // A width of 90 with n = 3 and i = 1 gives a 30-pixel frame from columns 30 to 59.
  if (picture.Empty() || n <= 0 || i < 0 || i >= n || picture.Width() % n != 0) return {};
  const int fw = picture.Width() / n;
  Bitmap32 frame(fw, picture.Height());
  // Colour and alpha copied as they are: our pictures always carry alpha.
  frame.CopyFrom(picture, {i * fw, 0, (i + 1) * fw, picture.Height()}, 0, 0);
  return frame;
}

}  // namespace omk
