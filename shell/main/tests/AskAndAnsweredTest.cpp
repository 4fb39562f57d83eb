// Asking and being answered, the whole loop against the real stand-in forum.
// ask_and_answered.sh runs the steps in turn: this program posts a question
// with a screenshot from the question form; the script plays the helper who
// replies on the forum; this program then installs and starts the real
// reply-check service as the installer would, which finds the reply (the
// question itself is no reply), hands it to the notifier and stops; and the
// main window's next start lights "My question", whose list shows the reply.
// The steps share the user's application data folder and OMK_EXCHANGE.
#include <cstdlib>
#include <fstream>

#include "shell/main/tests/QuestionFormFixture.h"
#include "shell/tests/WinTestSupport.h"
#include "forum/uTips.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

using namespace omk::test;

constexpr wchar_t kServiceName[] = L"OrvelMendkitTip";

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The user's application data folder that all steps share, inside the
// stand-in's data folder.
std::wstring SharedAppData() {
  const std::wstring folder = WinePath((Env("OMK_DEVSERVER_DATA") + "/appdata").c_str()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::wstring ForumBase() { return L"http://127.0.0.1:" + Wide(Env("OMK_DEVSERVER_PORT")) + L"/forum"; }

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  LoadFileBytes(path, bytes);
  return bytes;
}

template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeout_ms = 60000) {
  for (DWORD waited = 0; waited < timeout_ms; waited += 50) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

class AskAndAnswered : public QuestionForm {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Env("OMK_DEVSERVER_PORT").empty()) << "run through ask_and_answered.sh";
    ASSERT_FALSE(Env("OMK_EXCHANGE").empty()) << "run through ask_and_answered.sh";
  }
  static std::wstring DataFolder() { return SharedAppData() + L"Orvel Mendkit\\"; }
};

TEST_F(AskAndAnswered, AQuestionWithAScreenshotIsAsked) {
  Open(ForumBase(), SharedAppData());
  main_->Config.pass = L"Pw1";  // a password of the user's own: no notice of a made-up one
  Page().SetScreenshot(Region(160, 90));
  Fill(L"asker", L"asker@example.org", L"Wi-Fi drops every hour", L"The connection drops every hour.");
  SubmitAndWait();
  ASSERT_EQ(main_->VisiblePage(), pgSubmittedNo) << (boxes_.empty() ? std::wstring() : boxes_[0].text);
  const int topic = main_->Questions->Items().back()->ID;
  EXPECT_EQ(main_->Questions->Items().back()->TipUrl,
            ForumBase() + L"/index.php?/topic/" + std::to_wstring(topic) + L"-");
  main_.reset();  // the window's end writes Tip.ini
  EXPECT_NE(Utf16Text(ReadBytes(DataFolder() + L"Tip.ini")).find(L"ID=" + std::to_wstring(topic)), std::wstring::npos);
  std::ofstream(Env("OMK_EXCHANGE")) << topic << "\n";
}

class InstalledService {
 public:
  // The staged service program in a folder of its own, with a notifier that
  // records how it was started.
  explicit InstalledService(const std::wstring& forumBase) {
    exe_ = folder_.Path() + L"OrvelMendkitChcker.exe";
    copied_ = CopyFileW(StageFile(L"OrvelMendkitChcker.exe").c_str(), exe_.c_str(), FALSE) &&
              CopyFileW(WinePath(OMK_NOTIFIER_EXE_LINUX).c_str(), (folder_.Path() + L"Tipflare.exe").c_str(), FALSE);
    ProfileIni(folder_.Path() + L"Servers.ini").WriteString(L"Addresses", L"HelpForum", forumBase);
    // A service left registered by an earlier run or by devserver/add-reply.sh goes first.
    if (copied_) RunToEnd(exe_, L"/UNINSTALL /SILENT");
    installed_ = copied_ && RunToEnd(exe_, L"/INSTALL /SILENT") == 0;
  }
  ~InstalledService() {
    if (installed_) RunToEnd(exe_, L"/UNINSTALL /SILENT");
  }
  bool Installed() const { return installed_; }
  bool Start() {
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    service_.Reset(OpenServiceW(manager.Get(), kServiceName, SERVICE_START | SERVICE_QUERY_STATUS));
    if (!StartServiceW(service_.Get(), 0, nullptr)) return false;
    SERVICE_STATUS_PROCESS status{};
    WaitUntil([&] { return Query(&status) && status.dwCurrentState != SERVICE_START_PENDING; });
    if (status.dwProcessId != 0)
      process_.Reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, status.dwProcessId));
    return true;
  }
  // The service stops itself once it has handed replies on. Wine may go on
  // reporting it as running after its process ended, so the process tells
  // when it could be held; one that ended before is reported stopped. The
  // exit code: 0 for a normal end.
  bool Ended(DWORD* exitCode) {
    if (process_) {
      if (WaitForSingleObject(process_.Get(), 60000) != WAIT_OBJECT_0) return false;
      return GetExitCodeProcess(process_.Get(), exitCode) != FALSE;
    }
    SERVICE_STATUS_PROCESS status{};
    if (!WaitUntil([&] { return Query(&status) && status.dwCurrentState == SERVICE_STOPPED; })) return false;
    *exitCode = status.dwWin32ExitCode;
    return true;
  }
  // How the notifier was started (its command line first); empty before it was.
  std::string NotifierRecord() const { return folder_.Read(L"notifier-started.txt"); }

 private:
  TempFolder folder_{L"omk ask and answered service"};
  std::wstring exe_;
  bool copied_ = false;
  bool installed_ = false;
  bool Query(SERVICE_STATUS_PROCESS* status) {
    DWORD needed = 0;
    return QueryServiceStatusEx(service_.Get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(status),
                                sizeof(*status), &needed) != FALSE;
  }

  UniqueServiceHandle service_;
  UniqueHandle process_;
};

TEST_F(AskAndAnswered, TheServiceFindsTheReplyAndMyQuestionLightsUp) {
  std::string topicText;
  std::ifstream(Env("OMK_EXCHANGE")) >> topicText;
  const int topic = std::atoi(topicText.c_str());
  ASSERT_GT(topic, 0) << "the question was not asked";

  {
    InstalledService service(ForumBase());
    ASSERT_TRUE(service.Installed());
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvelsoft\\OrvelMendkit", 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, key.Put(), nullptr),
              ERROR_SUCCESS);
    const std::wstring data = DataFolder();
    RegSetValueExW(key.Get(), L"Data Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ASSERT_TRUE(service.Start());
    DWORD exitCode = 1;
    ASSERT_TRUE(service.Ended(&exitCode)) << "the service did not stop after finding the reply";
    EXPECT_EQ(exitCode, 0u);
    // One reply: the question's own post is not counted.
    EXPECT_EQ(ReadBytes(DataFolder() + L"TmpNewTips.txt"), std::to_string(topic) + "=1\r\n");
    ASSERT_TRUE(WaitUntil([&] { return !service.NotifierRecord().empty(); }, 10000));
    EXPECT_NE(service.NotifierRecord().find("Tipflare.exe\" -0"), std::string::npos) << service.NotifierRecord();
  }

  // The next start of the main program.
  Open(ForumBase(), SharedAppData());
  const TipList& items = main_->Questions->Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->ID, topic);
  EXPECT_EQ(items[0]->ReplayNum, 1);
  EXPECT_TRUE(items[0]->NewReplies);
  EXPECT_EQ(main_->btntip.StateFonts()[0]->Color, RGB(254, 108, 0));
  EXPECT_TRUE(main_->TmrAnswer.Enabled());
  bool listed = false;
  main_->OnQuestionListShown = [&](TFrmTip& window) {
    listed = window.lv.Count() == 1;
    window.Close();
  };
  main_->btntipClick();
  EXPECT_TRUE(listed);
  main_.reset();
  const std::wstring saved = Utf16Text(ReadBytes(DataFolder() + L"Tip.ini"));
  EXPECT_NE(saved.find(L"ReplayNum=1"), std::wstring::npos) << saved;
}

}  // namespace
}  // namespace omk
