#include "controls/Skin.h"

#include <windows.h>

#include <map>

#include "controls/DpiPicture.h"
#include "controls/Picture.h"

namespace omk {

namespace {

std::map<std::wstring, Bitmap32>& Cache() {
  static std::map<std::wstring, Bitmap32> cache;
  return cache;
}

bool IsTwinName(const std::wstring& name) { return name.size() > 3 && name.compare(name.size() - 3, 3, L"_2X") == 0; }

}  // namespace

const Bitmap32& LoadSkin(const std::wstring& name) {
  // Plain pictures assigned to controls find their twins from here on.
  DpiPicture::SetTwinFinder(&SkinTwin2x);
  auto& cache = Cache();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  Bitmap32 picture;
  HMODULE module = GetModuleHandleW(nullptr);
  if (HRSRC res = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */)) {
    HGLOBAL data = LoadResource(module, res);
    DWORD size = SizeofResource(module, res);
    if (const void* bytes = data ? LockResource(data) : nullptr) picture = LoadPictureFromMemory(bytes, size);
  }
  return cache.emplace(name, std::move(picture)).first->second;
}

const Bitmap32& LoadSkin2x(const std::wstring& name) { return LoadSkin(name + L"_2X"); }

const Bitmap32& SkinTwin2x(const Bitmap32& picture) {
  static const Bitmap32 none;
  if (picture.Empty()) return none;
  // By content, so that copies of a skin picture find their twin too; only
  // pictures the program has loaded can be copies of one.
  std::wstring found;
  for (const auto& [name, skin] : Cache())
    if (!IsTwinName(name) && skin.Width() == picture.Width() && skin.Height() == picture.Height() && skin == picture) {
      found = name;
      break;
    }
  if (found.empty()) return none;
  const Bitmap32& twin = LoadSkin2x(found);
  return twin.Width() == picture.Width() * 2 && twin.Height() == picture.Height() * 2 ? twin : none;
}

}  // namespace omk
