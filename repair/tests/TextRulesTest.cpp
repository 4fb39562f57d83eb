// Text rules of the catalogue, without Windows.
#include <gtest/gtest.h>

#include <set>

#include "repair/IssueCatalogue.h"
#include "repair/IssueType.h"
#include "repair/StartupProgram.h"

namespace omk {
namespace {

// Identifiers match only in full and with exact case; padded, numeric, truncated or unknown text
// gives itUnknown, and each value from 1 to 18 round-trips through IssueTypeName.
TEST(IssueType, MatchesIdentifiersExactly) {
  EXPECT_EQ(ParseIssueType(L"itIELinkError"), itIELinkError);
  EXPECT_EQ(ParseIssueType(L"itTaskMgrDisabled"), 8);
  EXPECT_EQ(ParseIssueType(L"itRegeditDisabled"), 9);
  EXPECT_EQ(ParseIssueType(L"itTaskbarIconError"), 18);
  for (const wchar_t* bad : {L"", L"ITIELINKERROR", L"itIELinkErro", L"itUnknown", L" itDNSError", L"18"})
    EXPECT_EQ(ParseIssueType(bad), itUnknown) << bad;
  for (int i = 1; i <= 18; ++i) EXPECT_EQ(ParseIssueType(IssueTypeName(static_cast<TIssueType>(i))), i);
}

// Each fragment must appear verbatim, including its CRLF line ends, doubled spaces and typographic
// quotes, so any edit to the catalogue text fails here.
TEST(IssueCatalogue, KeepsTheShippedTextsToTheLetter) {
  const std::wstring text = IssueCatalogueText();
  for (const wchar_t* line : {
           L"DefDesc=Got the notice of \"Registry editing disabled by administrator\" when trying to run Regedit.\r\n",
           L"DefDesc=Can connect to Skype and other IMs, but cannot open webpages. (\"The page cannot be displayed.\")\r\n",
           L"DefDesc=It\u2019s slow when running the program? The program often loses response?\r\n",
           L"DefNotice=Orvel Mendkit will try to reset Internet Explorer to \"Windows Internet Explorer\".\r\n",
           L"DefDesc=Can not open control panel,  drives, recycle bin etc?\r\n",
           L"the process of repair.  Desktop icons",
           L"Click \u201Crepair\u201D and the program will try release more memory",
           L"tool \u201COrvel Memory Optimizer\u201D after",
           L"Please try \u201CStartup Manager\u201D in our software",
           L"ReadLink=http://forum.orvelsoft.example/index.php?/topic/174-how-to-modify-the-startup-type-of-services-"
           L"automatic-manual-disabled/\r\n",
           L"[PCIssue17]\r\nTranTitle=VerySlow\r\nTranDesc=PCVerySlow\r\nDefTitle=Running speed of PC is too slow.\r\n",
       })
    EXPECT_NE(text.find(line), std::wstring::npos) << line;
  // The catalogue ends at PCIssue17, so there is no section with the index 18.
  EXPECT_EQ(text.find(L"[PCIssue18]"), std::wstring::npos);

  // Passing a base address replaces the default host in ReadLink, and the path after the host is
  // kept.
  const std::wstring own = IssueCatalogueText(L"http://127.0.0.1:8080");
  EXPECT_EQ(own.find(L"forum.orvelsoft.example"), std::wstring::npos);
  EXPECT_NE(own.find(L"ReadLink=http://127.0.0.1:8080/index.php?/topic/172-"), std::wstring::npos);
}

// A quoted or bare program path comes back without its arguments or surrounding spaces; for
// rundll32, in any case or folder, the library before the comma comes back instead, and rundll32
// with nothing after it gives itself.
TEST(StartupCommandProgram, FindsTheProgramOrTheLibraryRundll32Loads) {
  const struct {
    const wchar_t* command;
    const wchar_t* program;
  } cases[] = {
      {L"\"C:\\Program Files\\Tool\\tool.exe\" /min", L"C:\\Program Files\\Tool\\tool.exe"},
      {L"  C:\\Program Files\\Tool\\tool.exe -tray  ", L"C:\\Program Files\\Tool\\tool.exe"},
      {L"C:\\Program Files\\Tool\\tool.EXE", L"C:\\Program Files\\Tool\\tool.EXE"},
      {L"%windir%\\system32\\SecurityHealthSystray.exe", L"%windir%\\system32\\SecurityHealthSystray.exe"},
      {L"ctfmon", L"ctfmon"},
      {L"rundll32.exe C:\\tools\\third.dll,Start /x", L"C:\\tools\\third.dll"},
      {L"C:\\Windows\\system32\\RUNDLL32.EXE \"C:\\a b\\lib.dll\",Entry", L"C:\\a b\\lib.dll"},
      {L"rundll32 shell32.dll,Control_RunDLL", L"shell32.dll"},
      {L"rundll32.exe", L"rundll32.exe"},
      {L"", L""},
  };
  // The command is streamed on failure so the failing row can be identified.
  for (const auto& c : cases) EXPECT_EQ(StartupCommandProgram(c.command), c.program) << c.command;
}

// A path is inside a folder only when the folder is followed by a separator or the path ends
// there, compared without case; a trailing backslash on the folder is allowed and an empty folder
// contains nothing.
TEST(IsPathInside, NeedsAWholeFolderName) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
    bool inside;
  } cases[] = {
      {L"C:\\Windows\\System32\\x.exe", L"C:\\WINDOWS", true},
      {L"C:\\Windows\\x.exe", L"C:\\Windows\\", true},
      {L"C:\\Windows", L"C:\\Windows", true},
      {L"C:\\WindowsApps\\x.exe", L"C:\\Windows", false},
      {L"D:\\Windows\\x.exe", L"C:\\Windows", false},
      {L"C:\\Win", L"C:\\Windows", false},
      {L"C:\\x.exe", L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPathInside(c.path, c.folder), c.inside) << c.path << L" in " << c.folder;
}

}  // namespace
}  // namespace omk
