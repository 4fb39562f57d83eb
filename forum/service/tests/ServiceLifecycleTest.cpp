// The reply-check service under the real service control manager: installed
// from a folder whose name holds a blank, pointed at a local forum, started,
// and watched from outside through the files it writes, the requests it sends,
// the state the service control manager reports and its process: Wine goes on
// reporting a service as running after its process has died, so "running"
// means the process named by the service manager is still there, and every
// test ends with that process ended normally (exit code 0: no crash, no end
// through std::terminate).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/tests/HostileServer.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"

namespace omk {
namespace {

constexpr wchar_t kServiceName[] = L"OrvelMendkitTip";
constexpr wchar_t kDataKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";

std::wstring FromLinux(const char* path) {
  std::wstring out = L"Z:";
  for (const char* p = path; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
  return out;
}

std::wstring TempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::string ReadBytes(const std::wstring& path) {
  // Shared for writing too: the service may hold its log open.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "";
  std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs the service program with arguments and answers its exit code.
DWORD RunProgram(const std::wstring& exe, const std::wstring& args) {
  std::wstring command = L"\"" + exe + L"\" " + args;
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return 0xFFFFFFFF;
  }
  UniqueHandle process(pi.hProcess);
  CloseHandle(pi.hThread);
  WaitForSingleObject(process.Get(), 60000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.Get(), &code);
  return code;
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeout_ms = 30000) {
  for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

// Watches a condition for a while: whether it held all that time. It answers
// at the first time it fails.
template <typename Condition>
bool HoldsFor(DWORD ms, Condition condition) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(50)) {
    if (!condition()) return false;
  }
  return condition();
}

class ServiceLifecycle : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    program_folder_ = new std::wstring(TempFolder(L"omk service test"));
    data_folder_ = new std::wstring(TempFolder(L"omk service data"));
    exe_ = new std::wstring(*program_folder_ + L"OrvelMendkitChcker.exe");
    // A service left registered by an earlier run (one ended half-way leaves it
    // set to start with the prefix, holding its program file) or by
    // devserver/add-reply.sh goes first: any copy of the program removes it by name.
    RunProgram(FromLinux(OMK_SERVICE_EXE), L"/uninstall /silent");
    ASSERT_TRUE(CopyFileW(FromLinux(OMK_SERVICE_EXE).c_str(), exe_->c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(FromLinux(OMK_NOTIFIER_EXE).c_str(), (*program_folder_ + L"Tipflare.exe").c_str(), FALSE));
    server_ = new test::LocalHttpServer();
    ASSERT_TRUE(server_->Listening());
    PointAt(L"http://127.0.0.1:" + std::to_wstring(server_->Port()));
    ASSERT_EQ(RunProgram(*exe_, L"/install /silent"), 0u);
  }

  static void TearDownTestSuite() {
    if (exe_) {
      EXPECT_EQ(RunProgram(*exe_, L"-UNINSTALL -SILENT"), 0u);
      UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
      UniqueServiceHandle gone(OpenServiceW(manager.Get(), kServiceName, SERVICE_QUERY_STATUS));
      EXPECT_FALSE(gone.Valid());
    }
    delete server_;
    delete exe_;
    delete data_folder_;
    delete program_folder_;
  }

  void SetUp() override {
    DeleteFileW((*data_folder_ + L"TmpNewTips.txt").c_str());
    DeleteFileW((*data_folder_ + L"Tip.ini").c_str());
    DeleteFileW(NotifierRecord().c_str());
    SetDataPath(*data_folder_);
    server_->SetOkReply("");
    requests_before_ = server_->Requests().size();
    manager_.Reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    service_.Reset(OpenServiceW(manager_.Get(), kServiceName,
                                SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG));
    ASSERT_TRUE(service_.Valid());
  }

  void TearDown() override { Stop(); }

  // Stops the service and checks that its process ended normally.
  void Stop() {
    SERVICE_STATUS status = {};
    ControlService(service_.Get(), SERVICE_CONTROL_STOP, &status);
    // Wine does not report a service stopped whose process has died.
    EXPECT_TRUE(WaitUntil([&] { return State() == SERVICE_STOPPED || (process_ && !ProcessRuns()); }));
    if (!process_) return;
    ASSERT_EQ(WaitForSingleObject(process_.Get(), 20000), WAIT_OBJECT_0) << "the service process did not end";
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    EXPECT_EQ(code, 0u) << "the service process crashed or ended through std::terminate";
    process_.Reset(nullptr);
  }

  static void PointAt(const std::wstring& forumBase) {
    ProfileIni servers(*program_folder_ + L"Servers.ini");
    servers.WriteString(L"Addresses", L"HelpForum", forumBase);
  }

  static void SetDataPath(const std::wstring& folder) {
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

  // Two questions: topic 101 with 2 replies and topic 102 with none.
  static void WriteTwoQuestions() {
    ProfileIni tips(*data_folder_ + L"Tip.ini");
    tips.WriteString(L"Tip0", L"ID", L"101");
    tips.WriteString(L"Tip0", L"ReplayNum", L"2");
    tips.WriteString(L"Tip0", L"TipUrl", L"http://forum/index.php?/topic/101-");
    tips.WriteString(L"Tip1", L"ID", L"102");
    tips.WriteString(L"Tip1", L"ReplayNum", L"0");
    tips.WriteString(L"Tip1", L"TipUrl", L"http://forum/index.php?/topic/102-");
    tips.WriteString(L"TipList", L"TipCount", L"2");
  }

  // Starts the service and holds its process. A service that stops at once
  // may be gone before the process is opened; the tests that need it running
  // then fail on Running().
  bool Start() {
    const wchar_t* args[] = {L"/interval=300"};
    if (!StartServiceW(service_.Get(), 1, args)) return false;
    // The service manager answers before the service has reported: wait
    // until it has left the start (running with its process, or stopped).
    SERVICE_STATUS_PROCESS status = {};
    WaitUntil([&] {
      return QueryStatus(&status) && status.dwCurrentState != SERVICE_START_PENDING &&
             (status.dwCurrentState != SERVICE_RUNNING || status.dwProcessId != 0);
    });
    if (status.dwProcessId != 0) {
      process_.Reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, status.dwProcessId));
    }
    return true;
  }
  bool QueryStatus(SERVICE_STATUS_PROCESS* status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service_.Get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(status),
                                sizeof(*status), &needed) != FALSE;
  }
  DWORD State() {
    SERVICE_STATUS_PROCESS status = {};
    return QueryStatus(&status) ? status.dwCurrentState : 0;
  }
  // Running as the service manager reports it, in the process it names.
  bool Running() {
    SERVICE_STATUS_PROCESS status = {};
    return QueryStatus(&status) && status.dwCurrentState == SERVICE_RUNNING && process_ &&
           GetProcessId(process_.Get()) == status.dwProcessId && ProcessRuns();
  }
  bool ProcessRuns() { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
  size_t RequestsSinceSetUp() { return server_->Requests().size() - requests_before_; }
  static std::wstring NotifierRecord() { return *program_folder_ + L"notifier-started.txt"; }

  static std::wstring* program_folder_;
  static std::wstring* data_folder_;
  static std::wstring* exe_;
  static test::LocalHttpServer* server_;
  UniqueServiceHandle manager_;
  UniqueServiceHandle service_;
  UniqueHandle process_;  // the service's process since Start()
  size_t requests_before_ = 0;
};

std::wstring* ServiceLifecycle::program_folder_ = nullptr;
std::wstring* ServiceLifecycle::data_folder_ = nullptr;
std::wstring* ServiceLifecycle::exe_ = nullptr;
test::LocalHttpServer* ServiceLifecycle::server_ = nullptr;

const char kNewReplyForSecond[] =
    R"({"msg":"get_topic_info_complete","topics":[{"id":101,"posts":2,"best_answer_id":0},{"id":102,"posts":1,"best_answer_id":0}]})";
const char kOppositeOrder[] =
    R"({"msg":"get_topic_info_complete","topics":[{"id":102,"posts":1},{"id":101,"posts":2}]})";

TEST_F(ServiceLifecycle, IsRegisteredAsTheServiceManagerReportsIt) {
  std::vector<BYTE> buffer(8192);
  DWORD needed = 0;
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  ASSERT_TRUE(QueryServiceConfigW(service_.Get(), config, static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_EQ(config->dwServiceType & ~SERVICE_INTERACTIVE_PROCESS, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
  EXPECT_EQ(config->dwStartType, static_cast<DWORD>(SERVICE_AUTO_START));
  EXPECT_STREQ(config->lpDisplayName, L"Orvel Mendkit Tip");
  // Wine's service manager answers no dependencies here, so the registration
  // itself is read where Windows keeps it.
  UniqueRegKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\OrvelMendkitTip", 0,
                          KEY_QUERY_VALUE, key.Put()),
            ERROR_SUCCESS);
  wchar_t depends[64] = {};
  DWORD size = sizeof(depends) - sizeof(wchar_t);
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key.Get(), L"DependOnService", nullptr, &type, reinterpret_cast<BYTE*>(depends), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_STREQ(depends, L"RpcSs");
  EXPECT_EQ(depends[5], L'\0');  // the only entry
  if (config->lpDependencies[0]) {
    EXPECT_STREQ(config->lpDependencies, L"RpcSs");
  }
  EXPECT_EQ(std::wstring(config->lpBinaryPathName), L"\"" + *exe_ + L"\"");

  // Installing again brings the registration up to date instead of failing.
  EXPECT_EQ(RunProgram(*exe_, L"/Install /Silent"), 0u);
}

TEST_F(ServiceLifecycle, NewRepliesAreHandedToTheNotifierAndTheServiceStops) {
  WriteTwoQuestions();
  server_->SetOkReply(kNewReplyForSecond);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return State() == SERVICE_STOPPED; }));

  EXPECT_EQ(ReadBytes(*data_folder_ + L"TmpNewTips.txt"), "102=1\r\n");
  ASSERT_EQ(RequestsSinceSetUp(), 1u);
  std::string request = server_->Requests().back();
  EXPECT_NE(request.find("topic_ids=101%2C102"), std::string::npos) << request;

  ASSERT_TRUE(WaitUntil([&] { return FileExists(NotifierRecord()); }));
  WaitUntil([&] { return ReadBytes(NotifierRecord()).find('\n') != std::string::npos; }, 5000);
  std::string record = ReadBytes(NotifierRecord());
  std::string expected_command = "\"";
  for (wchar_t c : *program_folder_) expected_command += static_cast<char>(c);
  expected_command += "Tipflare.exe\" -1\n";
  EXPECT_EQ(record.substr(0, record.find('\n') + 1), expected_command);

  // It runs in the console session as the user logged on there.
  DWORD console_session = WTSGetActiveConsoleSessionId();
  wchar_t user[256] = {};
  DWORD user_length = 256;
  GetUserNameW(user, &user_length);
  std::string user_utf8;
  for (const wchar_t* p = user; *p; ++p) user_utf8 += static_cast<char>(*p);
  EXPECT_NE(record.find("\n" + std::to_string(console_session) + "\n" + user_utf8 + "\n"), std::string::npos)
      << record;
}

TEST_F(ServiceLifecycle, TopicsInAnotherOrderFindNothingAndAreCheckedAgain) {
  WriteTwoQuestions();
  server_->SetOkReply(kOppositeOrder);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= 2; }));
  EXPECT_TRUE(Running());
  EXPECT_FALSE(FileExists(*data_folder_ + L"TmpNewTips.txt"));
  EXPECT_FALSE(FileExists(NotifierRecord()));
}

TEST_F(ServiceLifecycle, GarbageRepliesDoNotStopTheChecks) {
  WriteTwoQuestions();
  server_->SetReply("HTTP/1.0 500 Internal Server Error\r\nContent-Length: 7\r\n\r\ngarbage");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= 2; }));
  server_->SetOkReply("{\"msg\":");
  size_t seen = RequestsSinceSetUp();
  ASSERT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= seen + 2; }));
  EXPECT_TRUE(Running());
}

// A server that answers garbage, then nothing at all, and at last the new
// replies: the checks go on through every failure until they find them.
TEST_F(ServiceLifecycle, ChecksGoOnThroughFailuresUntilTheRepliesCome) {
  WriteTwoQuestions();
  server_->QueueReplies({"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 7\r\n\r\ngarbage",
                         "",  // hangs up without a word
                         "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n",
                         "HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\n{\"msg\":"});
  server_->SetStallingReply("");  // and after those, silence
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= 5; }));
  EXPECT_TRUE(Running());
  EXPECT_FALSE(FileExists(*data_folder_ + L"TmpNewTips.txt"));

  server_->SetOkReply(kNewReplyForSecond);
  ASSERT_TRUE(WaitUntil([&] { return State() == SERVICE_STOPPED; }));
  EXPECT_EQ(ReadBytes(*data_folder_ + L"TmpNewTips.txt"), "102=1\r\n");
  EXPECT_GE(RequestsSinceSetUp(), 6u);
}

// Every way the forum can fail the topic check: the checks go on (a refused
// one leaves its line in the service's log), no new replies are written for
// the notifier, Tip.ini is left as it was, and the service stops when told,
// its process ending normally.
TEST_F(ServiceLifecycle, EveryWayTheForumFailsTheChecksGoOnAndNothingIsWritten) {
  const test::ReplyBodies bodies = {kNewReplyForSecond, "<html>Forum is down</html>",
                                    R"({"msg":"get_topic_info_complete","topics":[{"id":"102","posts":[1]},)"
                                    R"({"id":{"n":101},"posts":"2"}]})"};
  const std::wstring log = *program_folder_ + L"OrvelMendkitChcker.log";
  for (const test::HostileCase& c : test::HostileCases()) {
    SCOPED_TRACE(c.name);
    WriteTwoQuestions();
    const std::string tips = ReadBytes(*data_folder_ + L"Tip.ini");
    test::HostileServer server(c.kind, bodies);
    ASSERT_TRUE(server.Listening());
    PointAt(server.Url(""));
    DeleteFileW(log.c_str());
    ASSERT_TRUE(Start());
    if (c.kind == test::Misbehaviour::Refused) {
      const std::string address = [&] {
        const std::wstring url = server.Url("/");
        return std::string(url.begin(), url.end());
      }();
      auto refusals = [&] {
        const std::string text = ReadBytes(log);
        size_t count = 0;
        for (size_t at = text.find(address); at != std::string::npos; at = text.find(address, at + 1)) ++count;
        return count;
      };
      EXPECT_TRUE(WaitUntil([&] { return refusals() >= 2; })) << ReadBytes(log);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return server.RequestCount() >= 2; }));
    }
    EXPECT_TRUE(Running());
    EXPECT_FALSE(FileExists(*data_folder_ + L"TmpNewTips.txt"));
    EXPECT_EQ(ReadBytes(*data_folder_ + L"Tip.ini"), tips);
    Stop();
    server.HangUp();
  }
  PointAt(L"http://127.0.0.1:" + std::to_wstring(server_->Port()));
}

TEST_F(ServiceLifecycle, WithoutQuestionsNothingIsSentUntilTheFileHasSome) {
  ASSERT_TRUE(Start());
  // A few poll intervals go by without a request, the service alive throughout.
  EXPECT_TRUE(HoldsFor(1000, [&] { return RequestsSinceSetUp() == 0 && Running(); }))
      << RequestsSinceSetUp() << " requests, running: " << Running();
  server_->SetOkReply(kOppositeOrder);
  WriteTwoQuestions();  // the next check reads the file again
  EXPECT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= 1; }));
}

TEST_F(ServiceLifecycle, WithoutDataPathTheServiceStopsRightAway) {
  SetDataPath(L"");
  WriteTwoQuestions();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return State() == SERVICE_STOPPED; }));
  EXPECT_EQ(RequestsSinceSetUp(), 0u);
}

TEST_F(ServiceLifecycle, WithoutNotifierTheFileIsStillWrittenAndTheServiceStops) {
  std::wstring notifier = *program_folder_ + L"Tipflare.exe";
  std::wstring aside = *program_folder_ + L"Tipflare.aside";
  ASSERT_TRUE(MoveFileExW(notifier.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING));
  WriteTwoQuestions();
  server_->SetOkReply(kNewReplyForSecond);
  ASSERT_TRUE(Start());
  bool stopped = WaitUntil([&] { return State() == SERVICE_STOPPED; });
  MoveFileExW(aside.c_str(), notifier.c_str(), MOVEFILE_REPLACE_EXISTING);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(ReadBytes(*data_folder_ + L"TmpNewTips.txt"), "102=1\r\n");
  EXPECT_FALSE(FileExists(NotifierRecord()));
}

TEST_F(ServiceLifecycle, StopIsHonouredWhileARequestIsInFlight) {
  WriteTwoQuestions();
  server_->SetStallingReply("");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitUntil([&] { return RequestsSinceSetUp() >= 1; }));
  SERVICE_STATUS status = {};
  ASSERT_TRUE(ControlService(service_.Get(), SERVICE_CONTROL_STOP, &status));
  EXPECT_TRUE(WaitUntil([&] { return State() == SERVICE_STOPPED; }));
  SERVICE_STATUS_PROCESS process = {};
  ASSERT_TRUE(QueryStatus(&process));
  EXPECT_EQ(process.dwWin32ExitCode, static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(process.dwServiceSpecificExitCode, 0u);
}

// Started by hand, the program explains itself instead of waiting for a
// service manager that never calls.
TEST(ServiceProgram, WithoutSwitchOutsideTheServiceManagerItShowsHowToUseIt) {
  std::wstring exe = FromLinux(OMK_SERVICE_EXE);
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  UniqueHandle process(pi.hProcess);
  CloseHandle(pi.hThread);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindWindowW(L"#32770", L"Orvel Mendkit Tip")) != nullptr; }));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace omk
