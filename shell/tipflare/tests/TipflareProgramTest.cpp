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
#include "shell/tests/TempFolder.h"
#include "shell/tests/WinTestSupport.h"
#include "shell/tipflare/uTipflare.h"

namespace omk {
namespace {

using test::WinePath;

constexpr wchar_t kDataKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";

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

// Every file of the folder with its bytes, time of writing and attributes.
std::map<std::wstring, std::string> Snapshot(const test::TempFolder& folder) {
  std::map<std::wstring, std::string> files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder.Path() + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    files[name] = folder.Read(name) + "|" + std::to_string(found.ftLastWriteTime.dwLowDateTime) + "|" +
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
    for (const wchar_t* name : {L"Tip.ini", L"TmpNewTips.txt", L"Config.ini"}) DeleteFileW((data_ + name).c_str());
    RemoveDirectoryW((data_ + L"Tip.ini").c_str());
    SetDataPath(data_);
  }
  void TearDown() override {
    if (HWND left = FindWindowW(kTipflareClass, nullptr)) PostMessageW(left, WM_CLOSE, 0, 0);
    WaitUntil([] { return FindWindowW(kTipflareClass, nullptr) == nullptr; }, 10000);
  }

  // Tip.ini with the questions in order, none with a reply yet; in UTF-16,
  // as the main program keeps it.
  void WriteQuestions(std::initializer_list<std::pair<int, std::wstring>> questions) {
    std::wstring text;
    int position = 0;
    for (const auto& [id, title] : questions) {
      const std::wstring n = std::to_wstring(id);
      text += L"[Tip" + std::to_wstring(position++) + L"]\r\nID=" + n + L"\r\nTitle=" + title +
              L"\r\nReplayNum=0\r\nTipUrl=http://forum.example/index.php?/topic/" + n + L"-\r\n";
    }
    folder_.WriteUtf16(L"Tip.ini", text + L"[TipList]\r\nTipCount=" + std::to_wstring(position) + L"\r\n");
  }

  // Two questions, both with replies the service found; in Russian.
  void WriteGoodInput() {
    WriteQuestions({{101, L"Wi-Fi drops every hour"}, {102, L"\x0417\x0432\x0443\x043A \x043F\x0440\x043E\x043F\x0430\x043B"}});
    folder_.Write(L"Config.ini", "[General]\r\nLang=Russian\r\n");
    folder_.Write(L"TmpNewTips.txt", "101=1\r\n102=2\r\n");
  }

  // Starts the staged notifier with arguments; the process.
  UniqueHandle Start(const std::wstring& arguments) { return test::Launch(test::StageFile(L"Tipflare.exe"), arguments); }

 public:
  test::TempFolder folder_{L"omk notifier data"};
  const std::wstring data_ = folder_.Path();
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
      {"garbage findings", L"-1", [](TipflareProgram& t) { t.folder_.Write(L"TmpNewTips.txt", "\x01\x02\xff=\xfe"); }},
      {"findings of other questions", L"-1", [](TipflareProgram& t) { t.folder_.Write(L"TmpNewTips.txt", "555=3\r\n"); }},
      {"garbage questions", L"-1", [](TipflareProgram& t) { t.folder_.Write(L"Tip.ini", std::string("\0\xff\x13[Tip", 7)); }},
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
    const auto before = Snapshot(folder_);
    ExpectEndsWithoutWindow(Start(c.arguments));
    EXPECT_EQ(Snapshot(folder_), before);
  }
}

TEST_F(TipflareProgram, ASecondStartPutsItsQuestionIntoTheNoticeShown) {
  WriteGoodInput();
  const auto before = Snapshot(folder_);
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
  EXPECT_EQ(Snapshot(folder_), before);
}

// The reply-check service installed from a folder with the staged notifier,
// against a local forum that reports a reply to the one question.
TEST_F(TipflareProgram, TheServiceFindingAReplyShowsTheQuestionsNotice) {
  test::TempFolder program_folder(L"omk notifier program");
  const std::wstring program = program_folder.Path();
  ASSERT_TRUE(CopyFileW(WinePath(OMK_SERVICE_EXE_LINUX).c_str(), (program + L"OrvelMendkitChcker.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(test::StageFile(L"Tipflare.exe").c_str(), (program + L"Tipflare.exe").c_str(), FALSE));
  test::LocalHttpServer forum;
  ASSERT_TRUE(forum.Listening());
  forum.SetOkReply(R"({"msg":"get_topic_info_complete","topics":[{"id":301,"posts":1,"best_answer_id":0}]})");
  ProfileIni servers(program + L"Servers.ini");
  servers.WriteString(L"Addresses", L"HelpForum", L"http://127.0.0.1:" + std::to_wstring(forum.Port()));
  WriteQuestions({{301, L"Screen flickers after the update"}});
  const std::wstring service = program + L"OrvelMendkitChcker.exe";
  ASSERT_EQ(test::RunToEnd(service, L"/install /silent"), 0);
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
  EXPECT_EQ(folder_.Read(L"TmpNewTips.txt"), "301=1\r\n");

  ControlService(handle.Get(), SERVICE_CONTROL_STOP, &status);
  handle.Reset();
  EXPECT_EQ(test::RunToEnd(service, L"-UNINSTALL -SILENT"), 0);
}

}  // namespace
}  // namespace omk
