// The main window reads Config.ini and assist.ini when it is made and writes
// them when it is destroyed, with the forum password protected for the user;
// once in this process and once as the real program started and closed.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/Secrets.h"
#include "platform/win/WindowsFacts.h"
#include "shell/main/tests/TestInstall.h"
#include "shell/main/uMain.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

using test::TestInstall;

// Each UTF-16 unit becomes one char, so only ASCII text comes through unchanged; here it carries
// the ASCII stored token and the failure messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Each line in turn, in this order, somewhere in text.
void ExpectLinesInOrder(const std::wstring& text, const std::vector<std::wstring>& lines) {
  // Each search starts where the previous match ended, so a line found only earlier in the text
  // counts as missing. For example, {"Lang=", "CheckUpdate=0"} in "Lang=\r\nCheckUpdate=0\r\n" is
  // found at 0, then at 7.
  size_t at = 0;
  for (const std::wstring& line : lines) {
    // Appending "\r\n" makes each line match whole, so "Lang=" does not match inside
    // "Lang=English".
    size_t found = text.find(line + L"\r\n", at);
    // ASSERT_NE leaves only this helper, but the failure still marks the calling test and stops
    // the search at the first missing line.
    ASSERT_NE(found, std::wstring::npos) << Narrow(line) << " missing or out of order in:\n" << Narrow(text);
    at = found + line.size();
  }
}

// A plain password written before protection is read as it is, and written back protected. The
// token in assist.ini is read and kept, never rewritten.
TEST(MainWindowSettings, SecretsAreStoredProtectedAndReadBack) {
  ComInit com;
  TestInstall install;
  std::wstring storedToken;
  ASSERT_TRUE(ProtectSecret(L"tok-8f2a", storedToken));
  install.Program().Write(L"assist.ini", "[Assist]\r\nUserToken=" + Narrow(storedToken) + "\r\nreward=1\r\n");
  install.WriteData(L"Config.ini", "[General]\r\nLang=English\r\nPass=plain-old-pass\r\nUserName=ann\r\n");
  {
    // The window writes its files when it is destroyed at the closing brace, so the checks below
    // see what it wrote.
    TFrmOMKMain main(install.Start());
    EXPECT_FALSE(main.Config.first_run);
    EXPECT_EQ(main.Config.pass, L"plain-old-pass") << "a value stored before protection is accepted";
    EXPECT_EQ(main.Config.user_name, L"ann");
    EXPECT_EQ(main.Config.user_token, L"tok-8f2a");
    main.Config.pass = L"n3w-Secret!";
    main.Config.user_name = L"\u5f20\u4f1f";
    main.Config.msg_id = 42;
  }
  // Both the UTF-16 text and the raw bytes are searched, so the password shows in neither
  // encoding.
  const std::string bytes = install.ReadData(L"Config.ini");
  const std::wstring text = test::Utf16Text(bytes);
  EXPECT_EQ(text.find(L"n3w-Secret"), std::wstring::npos);
  EXPECT_EQ(bytes.find("n3w-Secret"), std::string::npos);
  EXPECT_NE(text.find(L"Pass=dpapi1:"), std::wstring::npos);
  const std::wstring assist = test::FileText(install.Program(), L"assist.ini");
  // The reward flag was 1 on the way in and comes back as 0.
  EXPECT_NE(assist.find(L"reward=0"), std::wstring::npos);
  EXPECT_NE(assist.find(L"UserToken=" + storedToken), std::wstring::npos) << "the token is never written here";

  // A second window reads back what the first one wrote: the protected password and the CJK user
  // name come back as they were set.
  TFrmOMKMain again(install.Start());
  EXPECT_EQ(again.Config.pass, L"n3w-Secret!");
  EXPECT_EQ(again.Config.user_name, L"\u5f20\u4f1f");
  EXPECT_EQ(again.Config.msg_id, 42);
  EXPECT_EQ(again.Config.user_token, L"tok-8f2a");
}

TEST(MainWindowSettings, StoredValuesReachTheWindowAndGoBackAsTheyWere) {
  ComInit com;
  struct Case {
    const char* config;
    bool checkUpdate;
    const wchar_t* language;
    std::vector<std::wstring> written;
  };
  const Case cases[] = {
      // An empty "Lang" is no first run: English is used and the value stays empty.
      {"Lang=\r\nCheckUpdate=0\r\n", false, L"", {L"Lang=", L"CheckUpdate=0", L"Getnews=1"}},
      // A value that is no number counts as the default.
      {"Lang=English\r\nCheckUpdate=abc\r\n", true, L"English", {L"Lang=English", L"CheckUpdate=1", L"Getnews=1"}},
  };
  // Each case gets a fresh install, so no file carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    TestInstall install;
    install.WriteData(L"Config.ini", std::string("[General]\r\n") + c.config);
    {
      TFrmOMKMain main(install.Start());
      EXPECT_FALSE(main.Config.first_run);
      EXPECT_EQ(main.LanguageName, c.language);
      EXPECT_EQ(main.Config.check_update, c.checkUpdate);
      EXPECT_EQ(main.pmsys.Items.Find(L"pmCheckVer")->Checked, c.checkUpdate);
      const std::wstring active = ActiveLanguageFile();
      // The last 11 characters are exactly "English.ini", so an empty Lang still loads the English
      // file.
      EXPECT_EQ(active.substr(active.size() - 11), L"English.ini");
      int marked = 0;
      for (auto& item : main.pmsys.Items.Find(L"pmLang")->Items()) marked += item->Checked ? 1 : 0;
      // An empty language name marks no menu item; a named one marks exactly one.
      EXPECT_EQ(marked, *c.language ? 1 : 0);
    }
    // Getnews was missing from the input and is written out with its default of 1.
    ExpectLinesInOrder(install.DataText(L"Config.ini"), c.written);
  }
  SetActiveLanguageFile(L"");
}

TEST(MainWindowSettings, TheEndOfTheWindowsSessionKeepsSettingsAndQuestions) {
  ComInit com;
  TestInstall install;
  TFrmOMKMain main(install.Start());
  main.Config.user_name = L"zoe";
  main.Questions->AddQuestion(L"Posted just before logging off", 314);
  // Windows ends the process after this message, without destroying the window.
  SendMessageW(main.Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_NE(install.DataText(L"Config.ini").find(L"UserName=zoe\r\n"), std::wstring::npos);
  const std::wstring tips = install.DataText(L"Tip.ini");
  EXPECT_NE(tips.find(L"Title=Posted just before logging off"), std::wstring::npos);
  EXPECT_NE(tips.find(L"TipCount=1"), std::wstring::npos);
  SetActiveLanguageFile(L"");
}

// The language file serves only the interface languages given from now on.
void ServeLanguages(const std::wstring& programFolder, const std::wstring& name, const wchar_t* codes) {
  // The codes go to LangCode under [Translation] in Languages\<name>.ini beside the program.
  // Several codes are separated by "|".
  WritePrivateProfileStringW(L"Translation", L"LangCode", codes,
                             (programFolder + L"Languages\\" + name + L".ini").c_str());
}

// The id is written as four upper-case hex digits padded with zeros, so 0x407 gives "0407". The
// buffer of 8 holds that and the terminator.
std::wstring Hex4(LANGID id) {
  wchar_t text[8] = {};
  swprintf(text, 8, L"%04X", id);
  return text;
}

TEST(MainWindowFirstStart, TakesTheLanguageThatServesTheUser) {
  ComInit com;
  TestInstall install;
  const std::wstring program = install.Program().Path();
  ServeLanguages(program, L"English", L"FFFF");
  // German serves the user's own interface language, so detection picks German on any machine.
  ServeLanguages(program, L"German", (L"0407|" + Hex4(GetUserDefaultUILanguage())).c_str());
  {
    TFrmOMKMain main(install.Start());
    EXPECT_TRUE(main.Config.first_run);
    EXPECT_EQ(main.LanguageName, L"German");
    EXPECT_TRUE(main.pmsys.Items.Find(L"pmLang")->Find(L"German")->Checked);
  }
  EXPECT_NE(install.DataText(L"Config.ini").find(L"Lang=German\r\n"), std::wstring::npos);
  SetActiveLanguageFile(L"");
}

TEST(MainWindowFirstStart, AsksWhenNoLanguageServesTheUserAndKeepsEnglishWithoutAChoice) {
  ComInit com;
  TestInstall install;
  const std::wstring program = install.Program().Path();
  // Every listed language gets the same code as English in the first test.
  for (const std::wstring& name : ListLanguages(program)) ServeLanguages(program, name, L"FFFF");
  // The user closes the language window without choosing.
  std::atomic<bool> asked{false};
  // The constructor waits in the modal language window, so the close has to come from another
  // thread. That thread polls up to 3000 times, 10 ms apart, which is about 30 seconds.
  std::thread user([&asked] {
    for (int i = 0; i < 3000 && !asked; ++i) {
      HWND window = FindWindowW(nullptr, L"Choose Language");
      if (window && IsWindowVisible(window)) {
        asked = true;
        PostMessageW(window, WM_CLOSE, 0, 0);
      }
      Sleep(10);
    }
  });
  {
    TFrmOMKMain main(install.Start());
    // The join comes after the constructor returns; asked tells whether the window was ever seen.
    user.join();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(main.Config.first_run);
    EXPECT_EQ(main.LanguageName, L"English");
  }
  EXPECT_NE(install.DataText(L"Config.ini").find(L"Lang=English\r\n"), std::wstring::npos);
  SetActiveLanguageFile(L"");
}

// The real program's main window, found by its process.
struct WindowSearch {
  // The process id whose window is wanted, and the window found (null until then).
  DWORD process;
  HWND found;
};

// Returning TRUE lets EnumWindows go on. The first window of the process whose class is
// kMainWindowClass stops the search. Class names longer than 63 characters are cut short.
BOOL CALLBACK FindProcessMainWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->process || wcscmp(name, kMainWindowClass) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Starts the program, waits until its window is shown, closes it as the user
// would and answers the exit code (-1000 when something did not happen).
int RunAndClose(const std::wstring& exe) {
  UniqueHandle process = test::Launch(exe);
  if (!process) return -1000;
  const DWORD id = GetProcessId(process.Get());
  HWND window = nullptr;
  // Up to 1200 rounds. A round without the window waits 50 ms on the process, about 60 seconds in
  // all, and gives up early if the process ends first.
  for (int i = 0; i < 1200 && !window; ++i) {
    WindowSearch search{id, nullptr};
    EnumWindows(FindProcessMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found && IsWindowVisible(search.found)) window = search.found;
    if (!window && WaitForSingleObject(process.Get(), 50) == WAIT_OBJECT_0) return -1000;
  }
  if (!window) {
    // The process is killed, so no instance outlives the test.
    TerminateProcess(process.Get(), 1);
    return -1000;
  }
  // The program writes its settings while it closes, so the wait of up to 60 s covers that
  // writing.
  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 1);
    return -1000;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

// Moves a file of the test prefix aside for the test and puts it back after.
class FileSetAside {
 public:
  // A leftover aside file is deleted first, because MoveFileW fails when its target exists. moved_
  // stays false when there was no file to move.
  explicit FileSetAside(std::wstring path) : path_(std::move(path)), aside_(path_ + L".omk-aside") {
    DeleteFileW(aside_.c_str());
    moved_ = MoveFileW(path_.c_str(), aside_.c_str()) != FALSE;
  }
  // Whatever the test left at the path is removed. The original comes back only if one was moved,
  // otherwise the path stays empty.
  ~FileSetAside() {
    DeleteFileW(path_.c_str());
    if (moved_) MoveFileW(aside_.c_str(), path_.c_str());
  }

 private:
  std::wstring path_, aside_;
  bool moved_ = false;
};

TEST(MainProgram, WritesItsSettingsWhenTheUserClosesIt) {
  TestInstall install;
  const std::wstring exe = install.Program().Path() + L"OrvelMendkit.exe";
  // The staged program runs from the test's program folder, so it finds the files written there.
  ASSERT_TRUE(CopyFileW(test::StageFile(L"OrvelMendkit.exe").c_str(), exe.c_str(), FALSE));
  ASSERT_EQ(DetectLanguage(install.Program().Path(), ListLanguages(install.Program().Path())), L"English")
      << "the first start would wait for the user's choice of language";

  // A first start: no config.ini beside the program, none in the application data.
  const std::wstring data = AppDataFolder() + L"Orvel Mendkit\\";
  // Both files are moved aside, so this start finds no settings; they come back when the test
  // ends.
  FileSetAside config(data + L"Config.ini");
  FileSetAside tips(data + L"Tip.ini");
  ASSERT_EQ(RunAndClose(exe), 0);
  std::string bytes;
  {
    // The file is read in 4096-byte chunks until ReadFile reports zero bytes.
    HANDLE h = CreateFileW((data + L"Config.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "Config.ini was not written in the application data";
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(h);
  }
  // The first start writes every key, in this order, with its default value.
  ExpectLinesInOrder(test::Utf16Text(bytes), {L"[General]", L"Lang=English", L"CheckUpdate=1", L"Getnews=1",
                                              L"Msgid=0", L"Pass=", L"UserName=", L"UserEmail="});
  EXPECT_NE(test::FileText(install.Program(), L"assist.ini").find(L"reward=0"), std::wstring::npos);

  // Portable: config.ini beside the program makes it the data folder.
  install.Program().Write(L"config.ini", "[General]\r\nLang=\r\nCheckUpdate=abc\r\nGetnews=0\r\n");
  install.Program().Write(L"assist.ini", "[Assist]\r\nreward=1\r\n");
  ASSERT_EQ(RunAndClose(exe), 0);
  ExpectLinesInOrder(test::FileText(install.Program(), L"config.ini"),
                     {L"Lang=", L"CheckUpdate=1", L"Getnews=0", L"Msgid=0", L"Pass=", L"UserName=", L"UserEmail="});
  // The reward flag set to 1 again is reset to 0 by this run too.
  EXPECT_NE(test::FileText(install.Program(), L"assist.ini").find(L"reward=0"), std::wstring::npos);
}

}  // namespace
}  // namespace omk
