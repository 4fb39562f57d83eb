// The staged notifier as the reply-check service starts it: real processes,
// the real registry record of the data folder, the real files. Bad input
// shows no window and changes nothing; a second start while a notice is shown
// puts its question into that notice; and the real service, finding a reply
// on a local forum, starts the notifier in the user's session, whose notice
// shows the question's title.
#include <winsock2.h>  // before windows.h: the local forum
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/http/tests/LocalHttpServer.h"
#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"
#include "shell/tipflare/uTipflare.h"

namespace omk {
namespace {

using test::WinePath;

constexpr wchar_t kDataKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";

std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

void SetDataPath(const std::wstring& folder) {
  UniqueRegKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDataKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr),
            ERROR_SUCCESS);
  if (folder.empty()) {
    RegDeleteValueW(key.Get(), L"Data Path");
  } else {
    RegSetValueExW(key.Get(), L"Data Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(file);
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string ReadBytes(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "";
  std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

// Every file of the folder with its bytes and time of writing.
std::map<std::wstring, std::string> Snapshot(const std::wstring& folder) {
  std::map<std::wstring, std::string> files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    files[name] = ReadBytes(folder + name) + "|" + std::to_string(found.ftLastWriteTime.dwLowDateTime) + "|" +
                  std::to_string(found.dwFileAttributes);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeout_ms = 30000) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < timeout_ms; Sleep(50))
    if (condition()) return true;
  return condition();
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

BOOL CALLBACK CountNotice(HWND hwnd, LPARAM counter) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (std::wstring(name) == kTipflareClass) ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int NoticeWindowCount() {
  int count = 0;
  EnumWindows(CountNotice, reinterpret_cast<LPARAM>(&count));
  return count;
}

class TipflareProgram : public testing::Test {
 protected:
  void SetUp() override {
    data_ = TempFolder(L"omk notifier data");
    for (const wchar_t* name : {L"Tip.ini", L"TmpNewTips.txt", L"Config.ini"}) DeleteFileW((data_ + name).c_str());
    RemoveDirectoryW((data_ + L"Tip.ini").c_str());
    SetDataPath(data_);
  }
  void TearDown() override {
    if (HWND left = FindWindowW(kTipflareClass, nullptr)) PostMessageW(left, WM_CLOSE, 0, 0);
    WaitUntil([] { return FindWindowW(kTipflareClass, nullptr) == nullptr; }, 10000);
  }

  // Two questions, the second with a reply the service found; in Russian.
  void WriteGoodInput() {
    ProfileIni tips(data_ + L"Tip.ini");
    ASSERT_TRUE(tips.EnsureUnicodeFile());
    tips.WriteString(L"Tip0", L"ID", L"101");
    tips.WriteString(L"Tip0", L"Title", L"Wi-Fi drops every hour");
    tips.WriteString(L"Tip0", L"ReplayNum", L"0");
    tips.WriteString(L"Tip0", L"TipUrl", L"http://forum.example/index.php?/topic/101-");
    tips.WriteString(L"Tip1", L"ID", L"102");
    tips.WriteString(L"Tip1", L"Title", L"\x0417\x0432\x0443\x043A \x043F\x0440\x043E\x043F\x0430\x043B");
    tips.WriteString(L"Tip1", L"ReplayNum", L"0");
    tips.WriteString(L"Tip1", L"TipUrl", L"http://forum.example/index.php?/topic/102-");
    tips.WriteString(L"TipList", L"TipCount", L"2");
    ProfileIni config(data_ + L"Config.ini");
    config.WriteString(L"General", L"Lang", L"Russian");
    WriteBytes(data_ + L"TmpNewTips.txt", "101=1\r\n102=2\r\n");
  }

  // Starts the staged notifier with arguments; the process.
  UniqueHandle Start(const std::wstring& arguments) {
    const std::wstring exe = WinePath(OMK_STAGE_DIR_LINUX) + L"\\Tipflare.exe";
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return UniqueHandle();
    CloseHandle(pi.hThread);
    return UniqueHandle(pi.hProcess);
  }


 public:
  std::wstring data_;
};

// The process ends by itself, with no window ever shown.
void ExpectEndsWithoutWindow(const UniqueHandle& process) {
  ASSERT_TRUE(process);
  bool window = false;
  const bool ended = WaitUntil([&] {
    window = window || FindWindowW(kTipflareClass, nullptr) != nullptr;
    return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
  }, 20000);
  ASSERT_TRUE(ended) << "it did not end";
  EXPECT_FALSE(window);
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(TipflareProgram, BadInputShowsNothingAndWritesNothing) {
  const struct {
    const char* what;
    std::wstring arguments;
    std::function<void(TipflareProgram&)> prepare;
  } cases[] = {
      {"no argument", L"", nullptr},
      {"not a position", L"-x", nullptr},
      {"two arguments", L"-1 -1", nullptr},
      {"position out of range", L"-2", nullptr},
      {"no findings", L"-1", [](TipflareProgram& t) { DeleteFileW((t.data_ + L"TmpNewTips.txt").c_str()); }},
      {"garbage findings", L"-1", [](TipflareProgram& t) { WriteBytes(t.data_ + L"TmpNewTips.txt", "\x01\x02\xff=\xfe"); }},
      {"findings of other questions", L"-1", [](TipflareProgram& t) { WriteBytes(t.data_ + L"TmpNewTips.txt", "555=3\r\n"); }},
      {"garbage questions", L"-1", [](TipflareProgram& t) { WriteBytes(t.data_ + L"Tip.ini", std::string("\0\xff\x13[Tip", 7)); }},
      {"no questions", L"-1", [](TipflareProgram& t) { DeleteFileW((t.data_ + L"Tip.ini").c_str()); }},
      {"questions that cannot be read", L"-1", [](TipflareProgram& t) {
         DeleteFileW((t.data_ + L"Tip.ini").c_str());
         CreateDirectoryW((t.data_ + L"Tip.ini").c_str(), nullptr);
       }},
      {"no data folder recorded", L"-1", [](TipflareProgram&) { SetDataPath(L""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    WriteGoodInput();
    if (c.prepare) c.prepare(*this);
    const auto before = Snapshot(data_);
    ExpectEndsWithoutWindow(Start(c.arguments));
    EXPECT_EQ(Snapshot(data_), before);
  }
}

TEST_F(TipflareProgram, ASecondStartPutsItsQuestionIntoTheNoticeShown) {
  WriteGoodInput();
  const auto before = Snapshot(data_);
  UniqueHandle first = Start(L"-0");
  ASSERT_TRUE(first);
  HWND shown = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (shown = FindWindowW(kTipflareClass, nullptr)) && IsWindowVisible(shown); }));
  ASSERT_TRUE(WaitUntil([&] { return WindowText(shown).find(L"Wi-Fi drops every hour") != std::wstring::npos; }));
  // In the user's language (Config.ini of the data folder), with the other question counted.
  const std::wstring russian = L"\x041D\x043E\x0432\x044B\x0435 \x043E\x0442\x0432\x0435\x0442\x044B";
  EXPECT_EQ(WindowText(shown).rfind(russian, 0), 0u) << "starts with the Russian heading";
  EXPECT_NE(WindowText(shown).find(L"\x0438 \x0435\x0449\x0451 1"), std::wstring::npos) << "and 1 more";

  UniqueHandle second = Start(L"-1");
  ASSERT_TRUE(second);
  ASSERT_EQ(WaitForSingleObject(second.Get(), 20000), WAIT_OBJECT_0) << "the second start did not end";
  DWORD code = 1;
  GetExitCodeProcess(second.Get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(FindWindowW(kTipflareClass, nullptr), shown);
  EXPECT_EQ(NoticeWindowCount(), 1);
  EXPECT_NE(WindowText(shown).find(L"\x0417\x0432\x0443\x043A \x043F\x0440\x043E\x043F\x0430\x043B"), std::wstring::npos);
  EXPECT_EQ(WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // Closed, the notifier ends, and it wrote nothing.
  PostMessageW(shown, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(first.Get(), 20000), WAIT_OBJECT_0);
  GetExitCodeProcess(first.Get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Snapshot(data_), before);
}

// The reply-check service installed from a folder with the staged notifier,
// against a local forum that reports a reply to the one question.
TEST_F(TipflareProgram, TheServiceFindingAReplyShowsTheQuestionsNotice) {
  const std::wstring program = TempFolder(L"omk notifier program");
  ASSERT_TRUE(CopyFileW(WinePath(OMK_SERVICE_EXE_LINUX).c_str(), (program + L"OrvelMendkitChcker.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((WinePath(OMK_STAGE_DIR_LINUX) + L"\\Tipflare.exe").c_str(), (program + L"Tipflare.exe").c_str(), FALSE));
  test::LocalHttpServer forum;
  ASSERT_TRUE(forum.Listening());
  forum.SetOkReply(R"({"msg":"get_topic_info_complete","topics":[{"id":301,"posts":1,"best_answer_id":0}]})");
  ProfileIni servers(program + L"Servers.ini");
  servers.WriteString(L"Addresses", L"HelpForum", L"http://127.0.0.1:" + std::to_wstring(forum.Port()));
  {
    ProfileIni tips(data_ + L"Tip.ini");
    ASSERT_TRUE(tips.EnsureUnicodeFile());
    tips.WriteString(L"Tip0", L"ID", L"301");
    tips.WriteString(L"Tip0", L"Title", L"Screen flickers after the update");
    tips.WriteString(L"Tip0", L"ReplayNum", L"0");
    tips.WriteString(L"Tip0", L"TipUrl", L"http://forum.example/index.php?/topic/301-");
    tips.WriteString(L"TipList", L"TipCount", L"1");
  }
  auto run = [](const std::wstring& exe, const std::wstring& args) {
    std::wstring command = L"\"" + exe + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return DWORD(0xFFFFFFFF);
    UniqueHandle process(pi.hProcess);
    CloseHandle(pi.hThread);
    WaitForSingleObject(process.Get(), 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.Get(), &code);
    return code;
  };
  const std::wstring service = program + L"OrvelMendkitChcker.exe";
  ASSERT_EQ(run(service, L"/install /silent"), 0u);
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  UniqueServiceHandle handle(OpenServiceW(manager.Get(), L"OrvelMendkitTip", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS));
  ASSERT_TRUE(handle.Valid());
  // A service left from a demonstration in this prefix may still count as running.
  SERVICE_STATUS status{};
  ControlService(handle.Get(), SERVICE_CONTROL_STOP, &status);
  WaitUntil([&] { return QueryServiceStatus(handle.Get(), &status) && status.dwCurrentState == SERVICE_STOPPED; }, 10000);
  const wchar_t* args[] = {L"/interval=300"};
  EXPECT_TRUE(StartServiceW(handle.Get(), 1, args));

  HWND shown = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (shown = FindWindowW(kTipflareClass, nullptr)) && IsWindowVisible(shown); }))
      << "no notice came";
  if (shown) {
    EXPECT_NE(WindowText(shown).find(L"Screen flickers after the update"), std::wstring::npos);
    // Started in the user's session, not the service's.
    DWORD process_id = 0, session = 0xFFFFFFFF;
    GetWindowThreadProcessId(shown, &process_id);
    ProcessIdToSessionId(process_id, &session);
    EXPECT_EQ(session, WTSGetActiveConsoleSessionId());
  }
  EXPECT_EQ(ReadBytes(data_ + L"TmpNewTips.txt"), "301=1\r\n");

  ControlService(handle.Get(), SERVICE_CONTROL_STOP, &status);
  handle.Reset();
  EXPECT_EQ(run(service, L"-UNINSTALL -SILENT"), 0u);
}

}  // namespace
}  // namespace omk
