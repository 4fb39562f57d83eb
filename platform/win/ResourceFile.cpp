/*
 * Reads a resource built into the running program into a byte string, and can save those bytes to
 * a file through SaveFileBytes.
 */
#include "platform/win/ResourceFile.h"

#include <windows.h>

#include "platform/win/Handles.h"
#include "platform/win/TextFile.h"

namespace omk {

bool ReadResourceBytes(const std::wstring& name, const std::wstring& type, std::string& bytes) {
  HRSRC found = FindResourceW(nullptr, name.c_str(), type.c_str());
  if (!found) return false;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  // The bytes are copied out of the module's resource data, with the length taken from
  // SizeofResource; a null module means the program file itself.
  bytes.assign(static_cast<const char*>(data), SizeofResource(nullptr, found));
  return true;
}

bool ExtractResourceFile(const std::wstring& name, const std::wstring& type, const std::wstring& path) {
  std::string bytes;
  return ReadResourceBytes(name, type, bytes) && SaveFileBytes(path, bytes);
}

}  // namespace omk
