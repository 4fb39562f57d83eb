// The Internet Explorer repairs: re-registering the browser's libraries,
// disabling add-ons, making it the default browser, and resetting its window
// placement and title.
#include "repair/IERepairs.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "platform/win/FileSystem.h"
#include "repair/FixRoutines.h"
#include "platform/win/HeldFile.h"
#include "platform/win/NativeSystemFolder.h"
#include "platform/win/Registry.h"
#include "repair/RegistryFileChanges.h"
#include "repair/RepairActions.h"
#include "platform/win/ResourceFile.h"
#include "platform/win/SystemEnvironment.h"
#include "repair/TIESweeper.h"
#include "platform/TextCase.h"
#include "platform/win/WindowsFacts.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

const wchar_t kIEMain[] = L"Software\\Microsoft\\Internet Explorer\\Main";

std::wstring BrowserProgramFile() {
  return IsWin64() ? L"%ProgramW6432%\\Internet Explorer\\iexplore.exe"
                   : L"%programfiles%\\Internet Explorer\\iexplore.exe";
}

struct AssociationValue {
  const wchar_t* Name;  // empty: the default value
  bool IsNumber;
  std::wstring Text;
  DWORD Number;
};

struct AssociationKey {
  const wchar_t* Path;
  std::vector<AssociationValue> Values;
};

AssociationValue Text(const wchar_t* name, std::wstring text) { return {name, false, std::move(text), 0}; }
AssociationValue Number(const wchar_t* name, DWORD number) { return {name, true, L"", number}; }

// The associations Windows XP keeps under the user's classes. The open
// commands end in a double quote that opens nothing, as Windows XP's own do.
std::vector<AssociationKey> XPAssociations(const std::wstring& browser) {
  const std::wstring ftpCommand = L"\"" + browser + L"\" %1\"";
  const std::wstring httpCommand = L"\"" + browser + L"\" -nohome\"";
  const std::wstring dde = L"\"%1\",,-1,0,,,,";
  const wchar_t* sourceFilter = L"{E436EBB6-524F-11CE-9F53-0020AF0BA770}";
  const std::vector<AssociationValue> htmlFile = {Text(L"", L"htmlfile"), Text(L"Content Type", L"text/html"),
                                                  Text(L"PerceivedType", L"text")};
  const std::vector<AssociationValue> ddeValues = {Text(L"", dde), Text(L"NoActivateHandler", L"")};
  return {
      {L".htm", htmlFile},
      {L".html", htmlFile},
      {L"ftp",
       {Text(L"", L"URL:File Transfer Protocol"), Text(L"URL Protocol", L""), Number(L"EditFlags", 2),
        Text(L"ShellFolder", L"{63da6ec0-2e98-11cf-8d82-444553540000}")}},
      {L"ftp\\shell", {Text(L"", L"open")}},
      {L"ftp\\shell\\open\\command", {Text(L"", ftpCommand)}},
      {L"ftp\\shell\\open\\ddeexec", ddeValues},
      {L"http",
       {Text(L"", L"URL:HyperText Transfer Protocol"), Text(L"URL Protocol", L""), Number(L"EditFlags", 2),
        Text(L"Source Filter", sourceFilter)}},
      {L"http\\shell", {Text(L"", L"open")}},
      {L"http\\shell\\open\\command", {Text(L"", httpCommand)}},
      {L"http\\shell\\open\\ddeexec", ddeValues},
      {L"https",
       {Text(L"", L"URL:HyperText Transfer Protocol with Privacy"), Text(L"URL Protocol", L""),
        Number(L"EditFlags", 2), Text(L"Source Filter", sourceFilter)}},
      {L"https\\shell", {Text(L"", L"open")}},
      {L"https\\shell\\open\\command", {Text(L"", httpCommand)}},
      {L"https\\shell\\open\\ddeexec", ddeValues},
  };
}

void WriteAssociations(const std::vector<AssociationKey>& keys, const std::wstring& prefix, REGSAM view) {
  for (const AssociationKey& entry : keys) {
    for (const AssociationValue& value : entry.Values)
      JournaledSetValue(HKEY_CURRENT_USER, prefix + entry.Path, view, value.Name,
                        value.IsNumber ? NumberData(value.Number) : StringData(value.Text));
  }
}

void SetIEAsDefaultOnXP() {
  const std::wstring browser = ExpandNamedFolders(BrowserProgramFile());
  if (!FileExistsEx(browser)) return;
  const std::vector<AssociationKey> keys = XPAssociations(browser);
  WriteAssociations(keys, L"Software\\Classes\\", IsWin64() ? KEY_WOW64_64KEY : 0);
  // The copy that 32-bit programs read on 64-bit Windows XP. Named by its full
  // path in the 64-bit view, which applies no redirection: a 32-bit-view open
  // of a path that already names Wow6432Node is redirected a second time by
  // some registry implementations (Wine nests new keys in Wow6432Node\Wow6432Node).
  if (IsWin64()) WriteAssociations(keys, L"Software\\Classes\\Wow6432Node\\", KEY_WOW64_64KEY);
}

}  // namespace

// The native libraries first (on 64-bit Windows the shell and the browser
// are 64-bit), then on 64-bit Windows the 32-bit copies that 32-bit programs
// load. A library that is missing on this Windows makes regsvr32 fail
// quickly, which is no failure of the repair; one that never ends is.
bool FixIELinkError(TFixObject&) {
  const wchar_t* const libraries[] = {L"Shdocvw.dll", L"Oleaut32.dll", L"Actxprxy.dll", L"Mshtml.dll",
                                      L"Urlmon.dll",  L"Msjava.dll",   L"Browseui.dll", L"Shell32.dll"};
  bool allEnded = true;
  for (const wchar_t* library : libraries)
    if (RunHiddenAndWait(NativeToolCommand(L"regsvr32.exe", std::wstring(L"/s ") + library)) == kToolFailed)
      allEnded = false;
  if (!IsWin64()) return allEnded;
  for (const wchar_t* library : libraries)
    if (RunHiddenAndWait(OwnKindToolCommand(L"regsvr32.exe", std::wstring(L"/s ") + library)) == kToolFailed)
      allEnded = false;
  return allEnded;
}

bool FixIESlow(TFixObject&) {
  TIESweeper sweeper;
  sweeper.ScanHelperObjects();
  sweeper.ScanToolbars();
  sweeper.ScanExtensions();
  for (int i = 0; i < sweeper.Count(); ++i) {
    const TPlugItem* item = sweeper.Item(i);
    if (!item->Disabled) TIESweeper::SetAddonEnabled(item->Identifier, false);
  }
  return true;
}

bool SetIEAsDefault() {
  const std::wstring path = ExpandNamedFolders(L"%temp%") + L"\\IEASDEF.reg";
  std::string bytes;
  std::unique_ptr<HeldFile> held;
  if (RemoveStaleFile(path) && ReadResourceBytes(L"IEDEF", L"DATA", bytes))
    held = std::make_unique<HeldFile>(path, bytes);
  if (CurrentWindowsVersion().Major == 5) {
    SetIEAsDefaultOnXP();
    return true;
  }
  if (!held || !held->Held()) return false;
  // Every key and value the file changes is recorded first, as it is now, so
  // that an undo puts the user's own browser choice back.
  if (!JournalRegistryFile(bytes)) return false;
  // Quoted: the temporary folder lies below the user's profile, whose name may hold blanks.
  // The registry editor of the Windows folder is the native one (that folder
  // is not redirected), and named by its path no other copy can be started.
  return RunHiddenRecordedByCaller(L"\"" + WindowsFolder() + L"\\regedit.exe\" /s \"" + path + L"\"") !=
         kToolFailed;
}

bool FixNODefBrowser(TFixObject&) {
  const std::wstring command = L"\"" + ExpandEnv(BrowserProgramFile()) + L"\" -nohome";
  for (const wchar_t* key :
       {L"IE.FTP\\shell\\open\\command", L"IE.HTTP\\shell\\open\\command", L"IE.HTTPS\\shell\\open\\command"}) {
    if (FoldCase(RegReadString(HKEY_CLASSES_ROOT, key, L"")).find(L"iexplore.exe") == std::wstring::npos)
      JournaledWriteString(HKEY_CLASSES_ROOT, key, L"", command);
  }
  return SetIEAsDefault();
}

bool FixIESmall(TFixObject&) {
  JournaledDeleteKeyTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Internet Explorer\\DeskTop\\OldkAreas");
  // gpupdate may ask to log off; with nobody to answer, the question reads "no".
  if (JournaledDeleteValue(HKEY_CURRENT_USER, kIEMain, L"Window_Placement"))
    return RunHiddenAndWait(NativeToolCommand(L"gpupdate.exe", L"/force"), kPolicyRefreshLimitMs) != kToolFailed;
  return true;
}

bool FixIETitleError(TFixObject&) {
  return JournaledWriteString(HKEY_CURRENT_USER, kIEMain, L"Window Title", L"Windows Internet Explorer");
}

}  // namespace omk
