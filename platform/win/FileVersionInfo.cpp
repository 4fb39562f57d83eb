/*
 * Loads a file's whole version resource into a byte block, retrying with redirection off on 64-bit
 * Windows, then answers every query from that block with VerQueryValueW. Text fields are looked up
 * in each candidate string table in turn, the file's own listed translations first. The fixed
 * numeric part is copied out only when its full size is present. ReadFileVersionInfo fills a local
 * TFileInfo and moves it into info only once the block has loaded.
 */
#include "platform/win/FileVersionInfo.h"

#include <cstdio>
#include <vector>

#include "platform/win/FileSystem.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

bool LoadVersionBlock(const std::wstring& path, std::vector<BYTE>& block) {
  DWORD ignored = 0;
  // Zero when the file has no version resource or cannot be read.
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return false;
  block.assign(size, 0);
  return GetFileVersionInfoW(path.c_str(), 0, size, block.data()) != FALSE;
}

bool LoadVersionBlockAnyView(const std::wstring& path, std::vector<BYTE>& block) {
  if (LoadVersionBlock(path, block)) return true;
  if (!IsWin64()) return false;
  FsRedirectionOff off;
  return LoadVersionBlock(path, block);
}

// The string tables to look in: the languages the file lists, then the two
// that files most often use without listing them.
std::vector<std::wstring> StringTables(const std::vector<BYTE>& block) {
  std::vector<std::wstring> tables;
  struct Translation {
    WORD language, codePage;
  };
  Translation* list = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&list), &length)) {
    // length is in bytes; each entry is two WORDs formatted as eight hex digits, so language
    // 0x0409 with code page 0x04b0 gives "040904b0".
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
      wchar_t name[64];
      swprintf(name, 64, L"\\StringFileInfo\\%04x%04x\\", list[i].language, list[i].codePage);
      tables.push_back(name);
    }
  }
  // Appended after the listed tables, so a listed table is tried first; a table may then appear
  // twice, which only repeats a lookup.
  tables.push_back(L"\\StringFileInfo\\040904b0\\");
  tables.push_back(L"\\StringFileInfo\\040904e4\\");
  return tables;
}

std::wstring StringValue(const std::vector<BYTE>& block, const std::vector<std::wstring>& tables,
                         const std::wstring& field) {
  for (const auto& table : tables) {
    wchar_t* text = nullptr;
    UINT length = 0;
    // The first table that has the field wins, even when its value is empty.
    if (VerQueryValueW(block.data(), (table + field).c_str(), reinterpret_cast<void**>(&text), &length) && text) {
      std::wstring value(text, length);
      // The reported length can include the terminating null, so the value is cut at the first
      // null.
      size_t zero = value.find(L'\0');
      if (zero != std::wstring::npos) value.resize(zero);
      return value;
    }
  }
  return {};
}

bool FixedPart(const std::vector<BYTE>& block, VS_FIXEDFILEINFO& fixed) {
  VS_FIXEDFILEINFO* found = nullptr;
  UINT length = 0;
  // A block too short for the whole structure counts as having no fixed part.
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&found), &length) || !found ||
      length < sizeof(VS_FIXEDFILEINFO))
    return false;
  fixed = *found;
  return true;
}

}  // namespace

bool ReadFileVersionInfo(const std::wstring& path, TFileInfo& info, const std::wstring& field) {
  std::vector<BYTE> block;
  if (!LoadVersionBlockAnyView(path, block)) return false;
  const auto tables = StringTables(block);
  TFileInfo read;
  read.CompanyName = StringValue(block, tables, L"CompanyName");
  read.FileDescription = StringValue(block, tables, L"FileDescription");
  read.FileVersion = StringValue(block, tables, L"FileVersion");
  read.InternalName = StringValue(block, tables, L"InternalName");
  read.LegalCopyright = StringValue(block, tables, L"LegalCopyright");
  read.LegalTrademarks = StringValue(block, tables, L"LegalTrademarks");
  // The resource key is spelled "OriginalFilename", which differs from the field name.
  read.OriginalFileName = StringValue(block, tables, L"OriginalFilename");
  read.ProductName = StringValue(block, tables, L"ProductName");
  read.ProductVersion = StringValue(block, tables, L"ProductVersion");
  read.Comments = StringValue(block, tables, L"Comments");
  VS_FIXEDFILEINFO fixed{};
  // Without a fixed part, these fields keep what a freshly constructed TFileInfo holds.
  if (FixedPart(block, fixed)) {
    read.Signature = fixed.dwSignature;
    read.StrucVersion = fixed.dwStrucVersion;
    read.FileVersionMS = fixed.dwFileVersionMS;
    read.FileVersionLS = fixed.dwFileVersionLS;
    read.ProductVersionMS = fixed.dwProductVersionMS;
    read.ProductVersionLS = fixed.dwProductVersionLS;
    read.FileFlagsMask = fixed.dwFileFlagsMask;
    read.FileFlags = fixed.dwFileFlags;
    read.FileOS = fixed.dwFileOS;
    read.FileType = fixed.dwFileType;
    read.FileSubtype = fixed.dwFileSubtype;
    read.FileDateMS = fixed.dwFileDateMS;
    read.FileDateLS = fixed.dwFileDateLS;
  }
  // Other is read only when a field name was given.
  if (!field.empty()) read.Other = StringValue(block, tables, field);
  info = std::move(read);
  return true;
}

bool ReadFixedFileInfo(const std::wstring& path, VS_FIXEDFILEINFO& fixed) {
  std::vector<BYTE> block;
  if (!LoadVersionBlockAnyView(path, block)) return false;
  return FixedPart(block, fixed);
}

}  // namespace omk
