#include "platform/win/ResourceFile.h"

#include <windows.h>

#include "platform/win/Handles.h"

namespace omk {

bool ReadResourceBytes(const std::wstring& name, const std::wstring& type, std::string& bytes) {
  HRSRC found = FindResourceW(nullptr, name.c_str(), type.c_str());
  if (!found) return false;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  bytes.assign(static_cast<const char*>(data), SizeofResource(nullptr, found));
  return true;
}

bool ExtractResourceFile(const std::wstring& name, const std::wstring& type, const std::wstring& path) {
  std::string bytes;
  if (!ReadResourceBytes(name, type, bytes)) return false;
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size())
    return false;
  file.Reset();
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace omk
