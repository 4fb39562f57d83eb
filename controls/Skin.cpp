#include "controls/Skin.h"

#include <windows.h>

#include <map>

#include "controls/Picture.h"

namespace omk {

const Bitmap32& LoadSkin(const std::wstring& name) {
  static std::map<std::wstring, Bitmap32> cache;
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

}  // namespace omk
