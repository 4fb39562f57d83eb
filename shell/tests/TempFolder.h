/*
 * Each test gets a folder named after the given name and the process id, so test processes running
 * at the same time do not share it. Write, WriteUtf16 and Read take names relative to it. The
 * constructor first removes leftovers of an earlier run with the same id. Copying is deleted so
 * that only one object removes the folder.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace omk::test {

class TempFolder {
 public:
  explicit TempFolder(const wchar_t* name) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    // GetTempPathW already ends in a backslash, so name "omk_tf" in process 1234 gives
    // "<temp>omk_tf_1234\\".
    path_ = std::wstring(base) + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    Remove();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() { Remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Ends in a backslash.
  const std::wstring& Path() const { return path_; }

  void Write(const std::wstring& name, const std::string& bytes) const {
    HANDLE h = CreateFileW((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Failures are silent: a file that cannot be made is simply absent, and Read then returns
    // empty bytes.
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
  }
  // Text as UTF-16 LE with a byte-order mark.
  void WriteUtf16(const std::wstring& name, const std::wstring& text) const {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
      // Each 16-bit wchar_t is written as its low byte, then its high byte.
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    Write(name, bytes);
  }
  std::string Read(const std::wstring& name) const {
    std::string bytes;
    HANDLE h = CreateFileW((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(h);
    return bytes;
  }

 private:
  void Remove() {
    // The trailing backslash is dropped so that pFrom names the folder itself. The pushed '\0'
    // plus the terminator c_str adds forms the double-null list SHFileOperationW expects, and
    // FOF_NO_UI keeps it from showing dialogs.
    std::wstring from = path_.substr(0, path_.size() - 1);
    from.push_back(L'\0');  // double-terminated list
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
  }
  std::wstring path_;
};

}  // namespace omk::test
