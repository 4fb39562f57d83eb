#pragma once
// A program folder of its own for one test, so that what one test saves
// (Config.ini, assist.ini, Tip.ini) never reaches the next: the staged
// languages and issue pictures, a Servers.ini that points every host at
// 127.0.0.1 (a port where nothing listens unless a test gives its server),
// and an application data folder of its own.
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/http/tests/LocalHttpServer.h"
#include "shell/main/uMain.h"
#include "shell/tests/TempFolder.h"
#include "shell/tests/WinTestSupport.h"

namespace omk::test {

inline bool CopyFolder(const std::wstring& from, const std::wstring& to) {
  CreateDirectoryW(to.c_str(), nullptr);
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok &= CopyFolder(from + L"\\" + name, to + L"\\" + name);
    else
      ok &= CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE) != FALSE;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return ok;
}

inline std::wstring Utf16Text(const std::string& bytes) {
  size_t skip = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + skip), (bytes.size() - skip) / 2);
}

// The text of a file written in UTF-16 with a byte-order mark, or in ANSI.
inline std::wstring FileText(const TempFolder& folder, const std::wstring& name) {
  std::string bytes = folder.Read(name);
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16Text(bytes);
  return std::wstring(bytes.begin(), bytes.end());
}

class TestInstall {
 public:
  // assistHost: the assistance interface and community site root (ending in
  // "/"); forumHost: the help forum's base address (no trailing "/"); empty:
  // a port where nothing listens.
  explicit TestInstall(std::wstring assistHost = L"", std::wstring forumHost = L"")
      : program_(UniqueName(L"omk_main_prog").c_str()), appData_(UniqueName(L"omk_main_appdata").c_str()) {
    const std::wstring stage = WinePath(OMK_STAGE_DIR_LINUX);
    CopyFolder(stage + L"\\Languages", program_.Path() + L"Languages");
    CopyFolder(stage + L"\\issues", program_.Path() + L"issues");
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(UnusedPort());
    const std::string assist =
        assistHost.empty() ? nowhere + "/" : std::string(assistHost.begin(), assistHost.end());
    const std::string forum = forumHost.empty() ? nowhere : std::string(forumHost.begin(), forumHost.end());
    program_.Write(L"Servers.ini", "[Addresses]\r\nWebSite=" + nowhere + "\r\nHelpForum=" + forum +
                                       "\r\nAdHost=" + nowhere + "\r\nAssistInterface=" + assist +
                                       "\r\nAssistSite=" + assist + "ask/\r\n");
  }
  const TempFolder& Program() const { return program_; }
  const TempFolder& AppData() const { return appData_; }
  // Where the window keeps Config.ini and Tip.ini (not portable).
  std::wstring DataFolder() const { return appData_.Path() + L"Orvel Mendkit\\"; }
  void WriteData(const std::wstring& name, const std::string& bytes) const {
    CreateDirectoryW(DataFolder().c_str(), nullptr);
    HANDLE h = CreateFileW((DataFolder() + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
  }
  std::string ReadData(const std::wstring& name) const {
    std::string bytes;
    HANDLE h = CreateFileW((DataFolder() + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(h);
    return bytes;
  }
  std::wstring DataText(const std::wstring& name) const {
    std::string bytes = ReadData(name);
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return Utf16Text(bytes);
    return std::wstring(bytes.begin(), bytes.end());
  }
  TMainStart Start(std::vector<std::wstring> arguments = {L"-test"}) const {
    TMainStart start;
    start.program_folder = program_.Path();
    start.app_data = appData_.Path();
    start.arguments = std::move(arguments);
    return start;
  }

 private:
  static std::wstring UniqueName(const wchar_t* base) {
    static int count = 0;
    return base + std::to_wstring(++count);
  }
  TempFolder program_;
  TempFolder appData_;
};

// Pumps messages until done() holds; false when it did not within about a minute.
template <typename Done>
bool PumpUntil(Done done) {
  for (int i = 0; i < 6000; ++i) {
    ProcessMessages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return false;
}

}  // namespace omk::test
