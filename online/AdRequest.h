#pragma once
// The advertisement request and its cache folder's names: the script
// address with the product's name, version, language and cached definition
// version; "Ad.txt", which may name another script and the cached version;
// and the file names of the cached pictures.
#include <string>
#include <string_view>

namespace omk {

constexpr wchar_t kAdConfigFile[] = L"Ad.txt";
constexpr wchar_t kAdCacheFile[] = L"UpdateInfo.txt";
constexpr wchar_t kAdFolderName[] = L"UpdateInfo\\";
constexpr wchar_t kAdScriptPath[] = L"/ad/ad1.php";
constexpr int kAdDefaultRefresh = 86400;

// script + "?name=OrvelMendkit&ver=" + version + "&lang=" + language +
// "&adver=" + definitionVersion, the values as they stand; empty when the
// version, the language or the definition version is empty.
std::wstring AdRequestAddress(const std::wstring& script, const std::wstring& version, const std::wstring& language,
                              const std::wstring& definitionVersion);

// What "Ad.txt" says: its JSON object's "adcheckurl" and "adver". False
// (outputs unchanged) when the text is not such an object.
bool ReadAdConfig(std::string_view utf8, std::wstring* script, std::wstring* definitionVersion);

// The file name a picture is kept under: the text after the last "/" of its
// address, only when that is a plain file name (no path separator, drive or
// stream, not "." or "..", no characters files cannot have); else empty.
std::wstring AdPictureFileName(const std::wstring& imgsrc);

}  // namespace omk
