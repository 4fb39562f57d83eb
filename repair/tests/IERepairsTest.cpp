// The Internet Explorer repairs: add-on collection and switching in this
// process, the default-browser repair in the repair_runner helper under
// Windows 7 (with the registry editor really importing the association file)
// and under Windows XP.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win/Handles.h"
#include "platform/win/NativeSystemFolder.h"
#include "repair/FixRoutines.h"
#include "platform/win/Registry.h"
#include "platform/win/ResourceFile.h"
#include "repair/TIESweeper.h"
#include "platform/win/WindowsFacts.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

using IELinkErrorTest = test::RecordingRepairTest;

TEST_F(IELinkErrorTest, ReRegistersTheBrowserLibrariesInOrder) {
  // The recording fixture collects each hidden command line in Commands instead of running it.
  Run(itIEFreeze);  // the library step first, then the add-on sweep
  // The native tool first, then on 64-bit Windows (the test prefix) the 32-bit one.
  std::vector<std::wstring> expected;
  // Sysnative is the alias through which a 32-bit process reaches the native system folder. That
  // gives eight libraries for each tool, 16 commands, in this order.
  for (const bool native : {true, false})
    for (const wchar_t* library : {L"Shdocvw.dll", L"Oleaut32.dll", L"Actxprxy.dll", L"Mshtml.dll", L"Urlmon.dll",
                                   L"Msjava.dll", L"Browseui.dll", L"Shell32.dll"})
      expected.push_back(L"\"" + test::Expanded(native ? L"%windir%\\Sysnative" : L"%windir%\\system32") +
                         L"\\regsvr32.exe\" /s " + library);
  EXPECT_EQ(Commands, expected);
}

// The real registration tools of the test prefix, as 64-bit Windows 7 runs
// them: the browser classes that the libraries register come back in both
// registry views.
TEST(FixIELinkError, TheRealRegistrationToolRestoresTheBrowserClasses) {
  const struct {
    const wchar_t* clsid;
    const wchar_t* name;
  } classes[] = {{L"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}", L"Microsoft Web Browser"},  // Shdocvw.dll
                 {L"CLSID\\{79EAC9E2-BAF9-11CE-8C82-00AA004BA90B}",
                  L"http: Asynchronous Pluggable Protocol Handler"}};  // Urlmon.dll
  // Reads the default value of a class key in one registry view; any failure opening or reading
  // yields "(none)".
  auto defaultValue = [](const wchar_t* key, REGSAM view) {
    UniqueRegKey handle;
    wchar_t text[256] = {};
    // One character short of the zero-filled buffer, so the text always ends in a terminator.
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ | view, handle.Put()) != ERROR_SUCCESS ||
        RegQueryValueExW(handle.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
      return std::wstring(L"(none)");
    return std::wstring(text);
  };
  const REGSAM views[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
  for (const auto& c : classes) {
    for (const REGSAM view : views) {
      UniqueRegKey handle;
      ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, c.clsid, 0, KEY_SET_VALUE | view, handle.Put()), ERROR_SUCCESS);
      // Spoils the class names in both views, so only a repair that reaches both can pass. sizeof
      // includes the terminating zero.
      RegSetValueExW(handle.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"tampered"), sizeof(L"tampered"));
    }
  }

  // Runs the helper as Windows 7 with the prefix's real registration tools. Recorded commands
  // carry a "run|" prefix.
  const test::RepairRun run = test::RunRepair(L"win7", L"itIELinkError", L"--real-tools");
  ASSERT_EQ(run.ExitCode, 0);
  // Eight libraries for each of the two tools.
  EXPECT_EQ(run.Commands.size(), 16u);
  EXPECT_EQ(run.Commands.front(), L"run|\"" + test::Expanded(L"%windir%\\Sysnative") + L"\\regsvr32.exe\" /s Shdocvw.dll");
  for (const auto& c : classes)
    for (const REGSAM view : views) EXPECT_EQ(defaultValue(c.clsid, view), c.name) << c.clsid << " view " << view;
}

// Per-user add-on state. The trailing backslash lets an add-on id be appended.
const wchar_t kSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\";
const wchar_t kBho[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\";
// The same helper list in the 32-bit registry, reached by its full path.
const wchar_t kBho32[] = L"SOFTWARE\\WOW6432NODE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\";
// Each toolbar is a value named by its id, not a subkey.
const wchar_t kToolbar[] = L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
const wchar_t kExtensions32[] = L"SOFTWARE\\WOW6432NODE\\Microsoft\\Internet Explorer\\Extensions\\";

// Six made-up add-on ids. SetUp gives each one setup so that collection and disabling meet a
// different case with each.
const wchar_t kNamed[] = L"{0A000000-0000-0000-0000-00000000000A}";
const wchar_t kAlreadyOff[] = L"{0B000000-0000-0000-0000-00000000000B}";
const wchar_t kNameless[] = L"{0C000000-0000-0000-0000-00000000000C}";
const wchar_t kBar[] = L"{0D000000-0000-0000-0000-00000000000D}";
const wchar_t kBho32Only[] = L"{0E000000-0000-0000-0000-00000000000E}";
const wchar_t kButton[] = L"{0F000000-0000-0000-0000-00000000000F}";

class AddonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears anything left by an earlier run that stopped before its TearDown.
    TearDown();
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kNamed, L"", L"Named Helper");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kNamed + L"\\InprocServer32", L"", L"C:\\named.dll");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kAlreadyOff, L"", L"Off Helper");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kNameless + L"\\InprocServer32", L"", L"C:\\x.dll");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kBar, L"", L"A Toolbar");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"WOW6432NODE\\CLSID\\") + kBho32Only, L"", L"32-bit Helper");
    RegWriteString(HKEY_CLASSES_ROOT, std::wstring(L"WOW6432NODE\\CLSID\\") + kBho32Only + L"\\InprocServer32", L"",
                   L"C:\\h32.dll");
    // kNameless gets a helper entry and a server but no class name.
    for (const wchar_t* id : {kNamed, kAlreadyOff, kNameless}) RegWriteString(HKEY_LOCAL_MACHINE, kBho + std::wstring(id), L"", L"");
    RegWriteString(HKEY_LOCAL_MACHINE, kBho32 + std::wstring(kBho32Only), L"", L"");
    RegWriteString(HKEY_LOCAL_MACHINE, kToolbar, kBar, L"");
    RegWriteString(HKEY_LOCAL_MACHINE, kExtensions32 + std::wstring(kButton), L"MenuText", L"Menu Entry");
    RegWriteString(HKEY_LOCAL_MACHINE, kExtensions32 + std::wstring(kButton), L"Icon", L"C:\\icon.ico");
    // Flags 1 marks the add-on as already off; the scan reports it Disabled, and the fix leaves it
    // as it is.
    RegWriteInteger(HKEY_CURRENT_USER, kSettings + std::wstring(kAlreadyOff), L"Flags", 1);
    RegWriteString(HKEY_CURRENT_USER, kSettings + std::wstring(kAlreadyOff), L"Version", L"7.0");
    // Flags 2 is not counted as off: the fix still turns this toolbar off.
    RegWriteInteger(HKEY_CURRENT_USER, kSettings + std::wstring(kBar), L"Flags", 2);
    RegWriteString(HKEY_CURRENT_USER, kSettings + std::wstring(kBar), L"Version", L"1.0");
  }
  void TearDown() override {
    // Removes every place any id could have been written, in both class trees, whether or not
    // SetUp wrote it.
    for (const wchar_t* id : {kNamed, kAlreadyOff, kNameless, kBar, kBho32Only, kButton}) {
      RegDeleteKeyTree(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + id);
      RegDeleteKeyTree(HKEY_CLASSES_ROOT, std::wstring(L"WOW6432NODE\\CLSID\\") + id);
      RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kBho + std::wstring(id));
      RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kBho32 + std::wstring(id));
      RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kExtensions32 + std::wstring(id));
      RegDeleteKeyTree(HKEY_CURRENT_USER, kSettings + std::wstring(id));
    }
    RegDeleteValueIn(HKEY_LOCAL_MACHINE, kToolbar, kBar);
  }
  // A linear search by id; returns nullptr when the id was not collected.
  static const TPlugItem* Find(const TIESweeper& sweeper, const wchar_t* id) {
    for (int i = 0; i < sweeper.Count(); ++i)
      if (sweeper.Item(i)->Identifier == id) return sweeper.Item(i);
    return nullptr;
  }
};

TEST_F(AddonTest, CollectsNamedAddOnsFromBothViewsOf64BitWindows) {
  ASSERT_TRUE(IsWin64()) << "the test prefix is 64-bit";
  TIESweeper sweeper;
  sweeper.ScanHelperObjects();
  sweeper.ScanToolbars();
  sweeper.ScanExtensions();
  const TPlugItem* named = Find(sweeper, kNamed);
  ASSERT_NE(named, nullptr);
  // Kind 0 is a helper object, 1 a toolbar, 2 an extension. Native is 1 for the 64-bit tree and 0
  // for the 32-bit one.
  EXPECT_EQ(named->Kind, 0);
  EXPECT_EQ(named->Native, 1);
  EXPECT_EQ(named->Name, L"Named Helper");
  EXPECT_EQ(named->File, L"C:\\named.dll");
  EXPECT_FALSE(named->Disabled);
  EXPECT_TRUE(Find(sweeper, kAlreadyOff)->Disabled);
  // Without a display name an add-on is left off the list, even with a server.
  EXPECT_EQ(Find(sweeper, kNameless), nullptr) << "no display name: not listed";
  const TPlugItem* helper32 = Find(sweeper, kBho32Only);
  ASSERT_NE(helper32, nullptr);
  EXPECT_EQ(helper32->Native, 0);
  EXPECT_EQ(helper32->Name, L"32-bit Helper");
  EXPECT_EQ(helper32->File, L"C:\\h32.dll");
  ASSERT_NE(Find(sweeper, kBar), nullptr);
  EXPECT_EQ(Find(sweeper, kBar)->Kind, 1);
  const TPlugItem* button = Find(sweeper, kButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Kind, 2);
  EXPECT_EQ(button->Native, 0);
  EXPECT_EQ(button->Name, L"Menu Entry");
  // For an extension the file is its icon and the name its menu text.
  EXPECT_EQ(button->File, L"C:\\icon.ico");
  // Out-of-range indexes on either side give nullptr rather than failing.
  EXPECT_EQ(sweeper.Item(sweeper.Count()), nullptr);
  EXPECT_EQ(sweeper.Item(-1), nullptr);
}

TEST_F(AddonTest, FixIESlowDisablesEveryNamedAddOnThatIsStillOn) {
  TFixObject issue;
  issue.FixType = itIESlow;
  issue.DoFix();
  // Each collected add-on that was on now has Flags 1 and Version "*".
  for (const wchar_t* id : {kNamed, kBar, kBho32Only, kButton}) {
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kSettings + std::wstring(id), L"Flags", -1), 1) << id;
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kSettings + std::wstring(id), L"Version"), L"*") << id;
  }
  // The add-on that was already off keeps its own version.
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kSettings + std::wstring(kAlreadyOff), L"Version"), L"7.0");
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kSettings + std::wstring(kNameless)));
  // An empty id is refused.
  EXPECT_FALSE(TIESweeper::SetAddonEnabled(L"", false));
  // Turning an add-on back on writes Flags 0.
  EXPECT_TRUE(TIESweeper::SetAddonEnabled(kNamed, true));
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, kSettings + std::wstring(kNamed), L"Flags", -1), 0);
}

using SmallAndTitleTest = test::RecordingRepairTest;

TEST_F(SmallAndTitleTest, ResetsThePlacementAndTheTitle) {
  const wchar_t* main = L"Software\\Microsoft\\Internet Explorer\\Main";
  // A nested subkey, so the removal has to take the whole tree.
  RegWriteString(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\DeskTop\\OldkAreas\\Sub", L"", L"x");
  RegWriteString(HKEY_CURRENT_USER, main, L"Window_Placement", L"small");
  RegWriteString(HKEY_CURRENT_USER, main, L"Window Title", L"Hijacked");
  Run(itIESmall);
  Run(itIETitleError);
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\DeskTop\\OldkAreas"));
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, main, L"Window_Placement"));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, main, L"Window Title"), L"Windows Internet Explorer");
  // Both fixes ran, yet only one command was recorded: the policy refresh.
  EXPECT_EQ(Commands, std::vector<std::wstring>{NativeToolCommand(L"gpupdate.exe", L"/force")});

  // Without the browser's settings key nothing can be deleted: no policy refresh.
  Commands.clear();
  RegDeleteKeyTree(HKEY_CURRENT_USER, main);
  Run(itIESmall);
  EXPECT_TRUE(Commands.empty());
}

// ---- default browser

const wchar_t kUrlHttp[] = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
const wchar_t kSvgChoice[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.svg\\UserChoice";

// Reads one value in the given registry view. "(no key)" and "(no value)" mark what is missing, a
// number is written as "#" plus its digits, and anything else is returned as text.
std::wstring ReadInView(HKEY root, const std::wstring& path, const wchar_t* name, REGSAM view) {
  UniqueRegKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return L"(no key)";
  wchar_t data[512] = {};
  // One character short of the zero-filled buffer, so text data always ends in a terminator.
  DWORD size = sizeof(data) - sizeof(wchar_t), type = 0;
  if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    return L"(no value)";
  if (type == REG_DWORD) {
    DWORD number = 0;
    memcpy(&number, data, sizeof(number));
    return L"#" + std::to_wstring(number);
  }
  return data;
}

TEST(FixNODefBrowser, OnWindows7RewritesForeignCommandsAndImportsTheAssociationFile) {
  const std::wstring browser = test::Expanded(L"%ProgramW6432%\\Internet Explorer\\iexplore.exe");
  // A command that points at another program, so it must be rewritten.
  RegWriteString(HKEY_CLASSES_ROOT, L"IE.FTP\\shell\\open\\command", L"", L"otherbrowser.exe %1");
  // Points at the browser only when paths compare without case; the repair must leave it as it is.
  const std::wstring upper = L"\"C:\\PROGRAM FILES\\INTERNET EXPLORER\\IEXPLORE.EXE\" %1";
  RegWriteString(HKEY_CLASSES_ROOT, L"IE.HTTP\\shell\\open\\command", L"", upper);
  // A missing class that the repair has to create.
  RegDeleteKeyTree(HKEY_CLASSES_ROOT, L"IE.HTTPS");
  RegDeleteKeyTree(HKEY_CURRENT_USER, kUrlHttp);
  RegWriteString(HKEY_CURRENT_USER, kSvgChoice, L"Hash", L"stale");
  RegWriteString(HKEY_CURRENT_USER, kSvgChoice, L"ProgId", L"OtherBrowser.svg");
  // An old file at the path the repair writes to. Its key must not reach the registry, so the
  // repair has to replace the file before the import.
  const std::wstring stale = test::Expanded(L"%temp%\\IEASDEF.reg");
  ASSERT_TRUE(test::WriteTextFile(stale, "Windows Registry Editor Version 5.00\r\n\r\n"
                                         "[HKEY_CURRENT_USER\\Software\\OmkStaleImport]\r\n@=\"stale\"\r\n"));

  const test::RepairRun run = test::RunRepair(L"win7", L"itNODefBrowser", L"--real-tools");
  ASSERT_EQ(run.ExitCode, 0);
  // The form the repair writes: the quoted browser path followed by -nohome.
  const std::wstring command = L"\"" + browser + L"\" -nohome";
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"IE.FTP\\shell\\open\\command", L""), command);
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"IE.HTTP\\shell\\open\\command", L""), upper);
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"IE.HTTPS\\shell\\open\\command", L""), command);
  // The only command is the registry editor importing the file from the temporary folder.
  EXPECT_EQ(run.Commands,
            std::vector<std::wstring>{L"run|\"" + test::Expanded(L"%windir%") + L"\\regedit.exe\" /s \"" + stale + L"\""});

  // What the registry editor imported from the built-in file.
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, L"Software\\OmkStaleImport"));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, L"Software\\Clients\\StartMenuInternet", L""), L"IEXPLORE.EXE");
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kUrlHttp, L"Progid"), L"IE.HTTP");
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kSvgChoice, L"ProgId"), L"IE.AssocFile.SVG");
  // Hash is gone and ProgId is new, so the old choice key was removed before the import.
  EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kSvgChoice, L"Hash")) << "the old choice key was deleted first";
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER,
                          L"Software\\Microsoft\\Windows\\Roaming\\OpenWith\\FileExts\\.website\\UserChoice", L"ProgId"),
            L"IE.AssocFile.WEBSITE");
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER,
                          L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\mk\\UserChoice",
                          L"ProgId"),
            L"IE.HTTP");
  DeleteFileW(stale.c_str());
}

using AssociationFileTest = test::RecordingRepairTest;

// The association file in the temporary folder is the built-in text, and no
// other process can change or remove it while the registry editor reads it.
TEST_F(AssociationFileTest, IsTheBuiltInTextAndHeldWhileTheRegistryEditorRuns) {
  std::string builtIn;
  ASSERT_TRUE(ReadResourceBytes(L"IEDEF", L"DATA", builtIn));
  const std::wstring path = test::Expanded(L"%temp%\\IEASDEF.reg");
  std::string seen;
  bool writable = true, deletable = true;
  // Called while the recorded command runs. It reads the file with full sharing, then tries to
  // open it for writing and to delete it.
  DuringRun = [&](const std::wstring& line) {
    UniqueHandle reader(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    // One read of 64 KiB; the built-in text has to fit in it.
    std::string bytes(64 * 1024, '\0');
    DWORD read = 0;
    if (reader && ReadFile(reader.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
      seen = bytes.substr(0, read);
    UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    writable = static_cast<bool>(writer);
    deletable = DeleteFileW(path.c_str()) != FALSE;
    EXPECT_EQ(line, L"\"" + test::Expanded(L"%windir%") + L"\\regedit.exe\" /s \"" + path + L"\"");
  };
  Run(itNODefBrowser);
  ASSERT_EQ(Commands.size(), 1u);
  // Both attempts fail, so the repair holds the file denying write and delete access while the
  // editor reads it. Read access is still granted.
  EXPECT_FALSE(writable);
  EXPECT_FALSE(deletable);
  EXPECT_EQ(seen, builtIn);

  // 8-bit text, CR LF line ends, the editor's header and no blank line.
  ASSERT_EQ(builtIn.rfind("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\Clients\\StartMenuInternet]\r\n", 0), 0u);
  EXPECT_EQ(builtIn.find("\r\n\r\n"), std::string::npos);
  size_t lineFeeds = 0, lines = 0;
  for (size_t i = 0; i < builtIn.size(); ++i) {
    // Every byte is below 0x80.
    EXPECT_LT(static_cast<unsigned char>(builtIn[i]), 0x80u) << i;
    if (builtIn[i] == '\n') {
      ++lineFeeds;
      // Counts only the line feeds that follow a CR.
      lines += i > 0 && builtIn[i - 1] == '\r';
    }
  }
  EXPECT_EQ(lines, lineFeeds) << "every line ends in CR LF";
  // The last line also ends, so the editor reads it whole.
  EXPECT_EQ(builtIn.back(), '\n');
  DeleteFileW(path.c_str());
}

TEST(ExtractResourceFile, WritesTheResourceOrAnswersFalse) {
  test::TempFolder folder(L"omk_extract");
  std::string builtIn;
  ASSERT_TRUE(ReadResourceBytes(L"IEDEF", L"DATA", builtIn));
  // Longer than nothing, so a write that did not truncate would leave this text behind.
  ASSERT_TRUE(test::WriteTextFile(folder / L"IEASDEF.reg", "older and longer text than nothing"));
  EXPECT_TRUE(ExtractResourceFile(L"IEDEF", L"DATA", folder / L"IEASDEF.reg"));
  UniqueHandle file(CreateFileW((folder / L"IEASDEF.reg").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr));
  // Sixteen bytes more than the resource, so any leftover tail would appear in the read.
  std::string bytes(builtIn.size() + 16, '\0');
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr));
  EXPECT_EQ(bytes.substr(0, read), builtIn);

  // An unknown resource gives false and no file.
  EXPECT_FALSE(ExtractResourceFile(L"NOSUCHDATA", L"DATA", folder / L"none.reg"));
  EXPECT_FALSE(test::Exists(folder / L"none.reg"));
  // A folder that does not exist gives false.
  EXPECT_FALSE(ExtractResourceFile(L"IEDEF", L"DATA", folder / L"missing\\IEASDEF.reg"));
}

// On 64-bit Windows XP the associations go to the user's classes twice: once
// for 64-bit programs, once for 32-bit programs (Software\Classes\Wow6432Node).
// Both copies are read at their full paths in the 64-bit view, which has no
// redirection, and then the way a 32-bit browser reads its own classes.
TEST(FixNODefBrowser, OnWindowsXPWritesTheAssociationsInBothViewsAndImportsNothing) {
  const std::wstring browser = test::Expanded(L"%ProgramW6432%\\Internet Explorer\\iexplore.exe");
  // The repair's behaviour here depends on the browser's program file being there.
  ASSERT_TRUE(test::Exists(browser));
  RegDeleteKeyTree(HKEY_CLASSES_ROOT, L"IE.HTTP");
  RegDeleteKeyTree(HKEY_CURRENT_USER, kUrlHttp);
  // Clears both user class copies, including a Wow6432Node nested inside the 32-bit copy.
  for (const wchar_t* prefix : {L"Software\\Classes\\", L"Software\\Classes\\Wow6432Node\\"})
    for (const wchar_t* key : {L".htm", L".html", L"ftp", L"http", L"https", L"Wow6432Node"})
      RegDeleteKeyTree(HKEY_CURRENT_USER, prefix + std::wstring(key));

  const test::RepairRun run = test::RunRepair(L"winxp", L"itNODefBrowser");
  ASSERT_EQ(run.ExitCode, 0);
  // This repair imports nothing and creates no UserChoice key.
  EXPECT_TRUE(run.Commands.empty());
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kUrlHttp));
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"IE.HTTP\\shell\\open\\command", L""), L"\"" + browser + L"\" -nohome");

  struct Copy {
    const wchar_t* prefix;
    REGSAM view;
  } copies[] = {{L"Software\\Classes\\", KEY_WOW64_64KEY},
                {L"Software\\Classes\\Wow6432Node\\", KEY_WOW64_64KEY},
                {L"Software\\Classes\\", KEY_WOW64_32KEY}};
  for (const Copy& copy : copies) {
    SCOPED_TRACE(testing::Message() << copy.prefix << (copy.view == KEY_WOW64_32KEY ? " 32-bit view" : ""));
    auto read = [&](const wchar_t* key, const wchar_t* name) {
      return ReadInView(HKEY_CURRENT_USER, copy.prefix + std::wstring(key), name, copy.view);
    };
    EXPECT_EQ(read(L"http\\shell\\open\\command", L""), L"\"" + browser + L"\" -nohome\"");
    EXPECT_EQ(read(L"https\\shell\\open\\command", L""), L"\"" + browser + L"\" -nohome\"");
    EXPECT_EQ(read(L"ftp\\shell\\open\\command", L""), L"\"" + browser + L"\" %1\"");
    EXPECT_EQ(read(L"ftp\\shell\\open\\ddeexec", L""), L"\"%1\",,-1,0,,,,");
    EXPECT_EQ(read(L"ftp\\shell\\open\\ddeexec", L"NoActivateHandler"), L"");
    EXPECT_EQ(read(L"http\\shell\\open\\ddeexec", L""), L"\"%1\",,-1,0,,,,");
    EXPECT_EQ(read(L"http", L"EditFlags"), L"#2");
    EXPECT_EQ(read(L"http", L"URL Protocol"), L"");
    EXPECT_EQ(read(L"https", L""), L"URL:HyperText Transfer Protocol with Privacy");
    EXPECT_EQ(read(L"https", L"Source Filter"), L"{E436EBB6-524F-11CE-9F53-0020AF0BA770}");
    EXPECT_EQ(read(L"ftp", L"ShellFolder"), L"{63da6ec0-2e98-11cf-8d82-444553540000}");
    EXPECT_EQ(read(L".html", L"Content Type"), L"text/html");
    EXPECT_EQ(read(L".htm", L""), L"htmlfile");
    EXPECT_EQ(read(L".htm", L"PerceivedType"), L"text");
    EXPECT_EQ(read(L"http\\shell", L""), L"open");
  }
  // Catches a copy written as Wow6432Node under the 32-bit copy.
  EXPECT_EQ(ReadInView(HKEY_CURRENT_USER, L"Software\\Classes\\Wow6432Node\\Wow6432Node", L"", KEY_WOW64_64KEY),
            L"(no key)")
      << "the 32-bit copy was nested one level too deep";

  // Without the browser's program file only the command keys are repaired.
  struct HiddenFile {
    // Moves the browser's program file back when the scope ends, even after a failed ASSERT.
    std::wstring path, away;
    ~HiddenFile() { MoveFileW(away.c_str(), path.c_str()); }
  } hidden{browser, browser + L".omk-away"};
  ASSERT_TRUE(MoveFileW(hidden.path.c_str(), hidden.away.c_str()));
  // Removes the http keys in both copies and the browser's own class, so the rerun has to write
  // them again.
  for (const wchar_t* prefix : {L"Software\\Classes\\", L"Software\\Classes\\Wow6432Node\\"})
    RegDeleteKeyTree(HKEY_CURRENT_USER, prefix + std::wstring(L"http"));
  RegDeleteKeyTree(HKEY_CLASSES_ROOT, L"IE.HTTP");
  ASSERT_EQ(test::RunRepair(L"winxp", L"itNODefBrowser").ExitCode, 0);
  // The browser class command is still written without the program file.
  EXPECT_EQ(RegReadString(HKEY_CLASSES_ROOT, L"IE.HTTP\\shell\\open\\command", L""), L"\"" + browser + L"\" -nohome");
  // With the program file gone, the user's class copies are not written at all.
  EXPECT_EQ(ReadInView(HKEY_CURRENT_USER, L"Software\\Classes\\http", L"", KEY_WOW64_64KEY), L"(no key)");
  EXPECT_EQ(ReadInView(HKEY_CURRENT_USER, L"Software\\Classes\\Wow6432Node\\http", L"", KEY_WOW64_64KEY), L"(no key)");
}

}  // namespace
}  // namespace omk
