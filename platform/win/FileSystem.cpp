/*
 * Wraps file queries and deletes for 64-bit Windows: the WOW64 redirection calls are looked up in
 * kernel32 at run time, and existence checks try the redirected view first and then, through
 * FsRedirectionOff, the native one. Deleting goes through ntdll's NtDeleteFile when its exports
 * are found and DeleteFileW otherwise. DeleteTree walks folders recursively, calling
 * ForceDeleteFile on each file.
 */
#include "platform/win/FileSystem.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <winternl.h>

#include "platform/win/Handles.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

using Wow64DisableFn = BOOL(WINAPI*)(PVOID*);
using Wow64RevertFn = BOOL(WINAPI*)(PVOID);

template <typename Fn>
Fn Kernel32Function(const char* name) {
  // Null when kernel32 lacks the export; callers test for that before calling.
  return reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"kernel32"), name));
}

bool ShellSaysExists(const std::wstring& path) { return PathFileExistsW(path.c_str()) != FALSE; }

// Asks with redirection on and then, on 64-bit Windows, with it off.
bool ExistsAnyView(const std::wstring& path) {
  if (ShellSaysExists(path)) return true;
  if (!IsWin64()) return false;
  FsRedirectionOff off;
  return ShellSaysExists(path);
}

// "C:\a.b\file" has no extension because the dot comes before the last separator, and "file." has
// none because nothing follows the dot.
bool HasExtension(const std::wstring& path) {
  const size_t dot = path.find_last_of(L'.');
  const size_t slash = path.find_last_of(L"\\/:");
  return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) && dot + 1 < path.size();
}

// The native delete: the path in its NT form, removed by NtDeleteFile.
bool NativeDelete(const std::wstring& path) {
  using ToNtPathFn = BOOLEAN(NTAPI*)(PCWSTR, PUNICODE_STRING, PWSTR*, PVOID);
  using FreeStringFn = VOID(NTAPI*)(PUNICODE_STRING);
  using DeleteFn = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto toNt = reinterpret_cast<ToNtPathFn>(GetProcAddress(ntdll, "RtlDosPathNameToNtPathName_U"));
  auto freeString = reinterpret_cast<FreeStringFn>(GetProcAddress(ntdll, "RtlFreeUnicodeString"));
  auto ntDelete = reinterpret_cast<DeleteFn>(GetProcAddress(ntdll, "NtDeleteFile"));
  // If any of the three exports is missing, the ordinary delete is used instead.
  if (!toNt || !freeString || !ntDelete) return DeleteFileW(path.c_str()) != FALSE;
  UNICODE_STRING ntPath{};
  // The conversion allocates ntPath's buffer, which is freed after the delete.
  if (!toNt(path.c_str(), &ntPath, nullptr, nullptr)) return false;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &ntPath, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  const NTSTATUS status = ntDelete(&attributes);
  freeString(&ntPath);
  // Any non-negative NTSTATUS counts as success.
  return status >= 0;
}

bool DeleteTree(const std::wstring& folder, int depth) {
  // Deeper than 256 levels the walk stops and reports failure.
  if (depth > 256) return false;
  const std::wstring base = IncludeBackslash(folder);
  WIN32_FIND_DATAW found;
  UniqueFindHandle find(FindFirstFileW((base + L"*").c_str(), &found));
  // A search that matches nothing, as in an empty drive root, means there is nothing to delete;
  // any other failure counts as failure.
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;
  bool all = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = base + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction or folder link points elsewhere: its files are not ours.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      // The recursive call comes before the &&, so an earlier failure does not skip later
      // deletions.
      all = DeleteTree(path, depth + 1) && all;
    } else {
      all = ForceDeleteFile(path) && all;
    }
  } while (FindNextFileW(find.Get(), &found));
  return all;
}

}  // namespace

bool DisableFsRedirection(void** old) {
  if (!IsWin64()) return false;
  // Looked up once, on first use, and kept for the process's life.
  static const auto disable = Kernel32Function<Wow64DisableFn>("Wow64DisableWow64FsRedirection");
  return disable && disable(old);
}

bool RevertFsRedirection(void* old) {
  if (!IsWin64()) return false;
  static const auto revert = Kernel32Function<Wow64RevertFn>("Wow64RevertWow64FsRedirection");
  return revert && revert(old);
}

FsRedirectionOff::FsRedirectionOff() { disabled_ = DisableFsRedirection(&old_); }

FsRedirectionOff::~FsRedirectionOff() {
  if (disabled_) RevertFsRedirection(old_);
}

bool IsRegularFile(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsLink(const std::wstring& path) {
  std::wstring name = path;
  while (name.size() > 3 && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
  // The loop above keeps at least three characters, so "C:\" stays a root rather than becoming
  // "C:".
  if (name.empty()) return false;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool FileExistsEx(const std::wstring& path) {
  if (path.empty()) return false;
  if (ExistsAnyView(path)) return true;
  // Extensions are added only to a name that has none: "tool" may be found as "tool.exe", but
  // "tool.txt" is tried only as it stands.
  if (HasExtension(path)) return false;
  for (const wchar_t* ext : {L".exe", L".com", L".bat", L".cmd", L".dll"}) {
    if (ExistsAnyView(path + ext)) return true;
  }
  return false;
}

bool ForceDeleteFile(const std::wstring& path) {
  // A path whose attributes cannot be read counts as already gone.
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  // Clears read-only and the other attributes so that they do not block the delete.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return NativeDelete(path);
}

bool DeleteFilesInTree(const std::wstring& folder) {
  if (folder.empty()) return false;
  return DeleteTree(folder, 0);
}

std::wstring WindowsFolder() {
  wchar_t path[MAX_PATH] = {};
  UINT length = GetWindowsDirectoryW(path, MAX_PATH);
  // A length of MAX_PATH or more is the size the path would need, so a path too long for the
  // buffer gives empty.
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring folder(path, length);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  // Trailing backslashes are trimmed only down to three characters, keeping a root such as "C:\"
  // whole.
  return folder;
}

std::wstring SpecialFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // FALSE tells the shell not to create the folder when it is missing.
  if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) return {};
  return path;
}

}  // namespace omk
