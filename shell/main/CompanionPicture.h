#pragma once
// The companion pictures of an issue picture: "m_" (home tile) and "s_"
// (thumbnail strip) beside it, and their loading into picture lists.
#include <string>

#include "controls/Bitmap32.h"
#include "controls/PictureList.h"

namespace omk {

// The file of the same name with prefix in the same folder; empty for empty path.
std::wstring CompanionPath(const std::wstring& path, const std::wstring& prefix);

// Adds a picture to list: one image when its size is the list's; cut left to
// right when its width is a whole multiple of the image width and the heights
// agree; cut top to bottom when the widths agree and its height is a whole
// multiple. The index of the last image added, or -1.
int AddPicture(TPictureList& list, const Bitmap32& picture);
int AddPictureFile(TPictureList& list, const std::wstring& path);

// Frame i of a strip of n equally wide frames side by side; empty when the
// picture is empty, i is not below n or the width is not a multiple of n.
Bitmap32 SliceFrame(const Bitmap32& picture, int n, int i);

}  // namespace omk
