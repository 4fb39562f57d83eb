/*
 * Builds the advertisement request address, reads the script address and definition version from
 * the configuration JSON, and derives a cache file name from a picture's address. The functions
 * share no state, and each answers input it cannot use with an empty string or false.
 */
#include "online/AdRequest.h"

#include "platform/Json.h"

namespace omk {

std::wstring AdRequestAddress(const std::wstring& script, const std::wstring& version, const std::wstring& language,
                              const std::wstring& definitionVersion) {
  // Any empty value gives no address. For example, version "1.46.65", language "en" and definition
  // version "3" give script + "?name=OrvelMendkit&ver=1.46.65&lang=en&adver=3", and no value is
  // escaped.
  if (version.empty() || language.empty() || definitionVersion.empty()) return {};
  return script + L"?name=OrvelMendkit&ver=" + version + L"&lang=" + language + L"&adver=" + definitionVersion;
}

bool ReadAdConfig(std::string_view utf8, std::wstring* script, std::wstring* definitionVersion) {
  JsonDocument doc = JsonDocument::Parse(utf8);
  if (!doc.IsObject()) return false;
  // Both keys are checked before either output is written, so an object with only one valid key
  // leaves both outputs unchanged.
  JsonValue url = doc["adcheckurl"], version = doc["adver"];
  if (!url.IsString() || !version.IsString()) return false;
  *script = url.AsText();
  *definitionVersion = version.AsText();
  return true;
}

std::wstring AdPictureFileName(const std::wstring& imgsrc) {
  const size_t slash = imgsrc.rfind(L'/');
  std::wstring name = slash == std::wstring::npos ? imgsrc : imgsrc.substr(slash + 1);
  // An address ending in "/" leaves an empty name and is rejected, as are names longer than 200
  // characters.
  if (name.empty() || name == L"." || name == L".." || name.size() > 200) return {};
  for (wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return {};
  // Names the system keeps for devices, and trailing dots or blanks it drops.
  if (name.back() == L'.' || name.back() == L' ') return {};
  // The stem runs to the first dot and is upper-cased in ASCII only, so "com1.txt" and
  // "Nul.tar.gz" both match a device name and give empty.
  std::wstring stem = name.substr(0, name.find(L'.'));
  for (wchar_t& c : stem) c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"COM1", L"COM2", L"COM3", L"COM4", L"LPT1", L"LPT2",
                                L"LPT3", L"CONIN$", L"CONOUT$"})
    if (stem == device) return {};
  return name;
}

}  // namespace omk
