/*
 * Keeps a table of desktop namespace subkeys with the default name and "Removal Message" texts
 * each Windows version registers. It picks the rows for the running version from kernel32.dll's
 * file version and writes them through the journaled registry, so an undo can restore them.
 * NamespaceWritesForThisWindows feeds both FixNameSpace and DetectNamespace, so the repair and the
 * detector work from the same list. Tests can replace the version read.
 */
#include "repair/NamespaceRepair.h"

#include "platform/win/Handles.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FileVersionInfo.h"
#include "repair/FixRoutines.h"
#include "repair/uPCFixHelper.h"
#include "platform/win/WindowsFacts.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

// The Windows versions a text is written for. Windows 8.1 writes the rows of
// Windows 8 and then its own.
enum : unsigned { V5 = 1, V60 = 2, V61 = 4, V62 = 8, V63 = 16 };

// Each text is paired with a mask of the versions that get it; a null text with mask 0 stands for
// no such value. One row can yield up to three writes.
struct NamespaceRow {
  const wchar_t* Subkey;
  const wchar_t* Default;
  unsigned DefaultVersions;
  const wchar_t* OtherDefault;  // a second name some rows have on other versions
  unsigned OtherDefaultVersions;
  const wchar_t* Removal;
  unsigned RemovalVersions;
};

// Row order is the order of the writes and decides which missing value the detector names first.
const NamespaceRow kRows[] = {
    {L"{1f4de370-d627-11d1-ba4f-00a0c91eedba}", L"Computer Search Results Folder", V5, nullptr, 0, nullptr, 0},
    {L"{450D8FBA-AD25-11D0-98A8-0800361B1103}", L"Documents", V60 | V61 | V62, nullptr, 0, L"@mydocs.dll,-900",
     V5 | V60 | V61 | V62},
    {L"{645FF040-5081-101B-9F08-00AA002F954E}", L"Recycle Bin", V5 | V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{e17d4fc0-5564-11d1-83f2-00a0c90dc849}", L"Search Results Folder", V5, nullptr, 0, nullptr, 0},
    {L"{04731B67-D933-450a-90E6-4ACD2E9408FE}", L"Search Folder", V60, L"CLSID_SearchFolder", V61 | V62, nullptr, 0},
    {L"{21EC2020-3AEA-1069-A2DD-08002B30309D}", L"ControlPanelClassicView", V60, nullptr, 0, nullptr, 0},
    {L"{26EE0668-A00A-44D7-9371-BEB064C98683}", L"ControlPanelCategoryView", V60, L"ControlPanelHome", V61 | V62,
     nullptr, 0},
    {L"{4336a54d-038b-4685-ab02-99bb52d3fb8b}", L"Public folder", V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{59031a47-3f72-44a7-89c5-5595fe6b30ee}", L"UsersFiles", V60 | V61 | V62, nullptr, 0, L"@shell32.dll,-9047", V60},
    {L"{89D83576-6BD1-4c86-9454-BEB04E94C819}", L"MAPI Folder", V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{9343812e-1c37-4a49-a12e-4b2d810d956b}", L"Search Home", V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{BD7A2E7B-21CB-41b2-A086-B309680C6B7E}", L"CSC Folder", V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{ED228FDF-9EA8-4870-83b1-96b02CFE0D52}", nullptr, 0, nullptr, 0, L"@gameux.dll,-10038", V60 | V61 | V62},
    {L"{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", L"Computers and Devices", V60 | V61 | V62, nullptr, 0, nullptr, 0},
    {L"{031E4825-7B94-4dc3-B131-E946B44C8DD5}", L"UsersLibraries", V61 | V62, nullptr, 0, L"@shell32.dll,-9047",
     V61 | V62},
    {L"{11016101-E366-4D22-BC06-4ADA335C892B}", L"IE History and Feeds Shell Data Source for Windows Search",
     V61 | V62, nullptr, 0, nullptr, 0},
    {L"{5399E694-6CE5-4D6C-8FCE-1D8870FDCBA0}", L"ControlPanelStartupPage", V61 | V62, nullptr, 0, nullptr, 0},
    {L"{8FD8B88D-30E1-4F25-AC2B-553D3D65F0EA}", L"DXP", V61 | V62, nullptr, 0, nullptr, 0},
    {L"{98D99750-0B8A-4c59-9151-589053683D73}", L"Windows Search Service Media Center Namespace Extension Handler",
     V61, nullptr, 0, nullptr, 0},
    {L"{B4FB3F98-C1EA-428d-A78A-D1F5659CBA93}", L"Other Users", V61 | V62, nullptr, 0, nullptr, 0},
    {L"{daf95313-e44d-46af-be1b-cbacea2c3065}", L"CLSID_StartMenuProviderFolder", V61 | V62, nullptr, 0, nullptr, 0},
    {L"{e345f35f-9397-435c-8f95-4e922c26259e}", L"CLSID_StartMenuPathCompleteProviderFolder", V61 | V62, nullptr, 0,
     nullptr, 0},
    {L"{F3F5824C-AD58-4728-AF59-A1EBE3392799}", L"Sticky Notes Namespace Extension for Windows Desktop Search",
     V61 | V62, nullptr, 0, nullptr, 0},
    {L"{2F6CE85C-F9EE-43CA-90C7-8A9BD53A2467}", L"File History Data Source", V62, nullptr, 0, nullptr, 0},
    {L"{64693913-1c21-4f30-a98f-4e52906d3b56}", L"AppInstanceFolder", V62, nullptr, 0, nullptr, 0},
    {L"{98F275B4-4FFF-11E0-89E2-7B86DFD72085}", L"CLSID_StartMenuLauncherProviderFolder", V62, nullptr, 0, nullptr, 0},
    {L"{a00ee528-ebd9-48b8-944a-8942113d46ac}", L"CLSID_StartMenuCommandingProviderFolder", V62, nullptr, 0, nullptr,
     0},
    {L"{EDC978D6-4D53-4b2f-A265-5805674BE568}", L"StreamBackedFolder", V62, nullptr, 0, nullptr, 0},
    {L"{8E74D236-7F35-4720-B138-1FED0B85EA75}", L"SkyDrive", V63, nullptr, 0, nullptr, 0},
};

// Empty until a test installs a reader; a static local, so it is shared by every caller in the
// process.
std::function<bool(DWORD&)>& Kernel32VersionReader() {
  static std::function<bool(DWORD&)> reader;
  return reader;
}

// The version mask of major.minor; 0 for versions the table does not know.
unsigned VersionMask(unsigned major, unsigned minor) {
  // Any 5.x maps to V5. 6.3 maps to V62 | V63, so Windows 8.1 gets every Windows 8 row plus its
  // own. 10.0 maps to 0.
  if (major == 5) return V5;
  if (major != 6) return 0;
  switch (minor) {
    case 0: return V60;
    case 1: return V61;
    case 2: return V62;
    case 3: return V62 | V63;
    default: return 0;
  }
}

template <typename Sink>
void ForEachWrite(unsigned major, unsigned minor, Sink sink) {
  // An unknown version yields no writes, which FixNameSpace reports as a change that was not made.
  const unsigned mask = VersionMask(major, minor);
  if (!mask) return;
  for (const NamespaceRow& row : kRows) {
    // On 6.1 the Search Folder row's default mask (V60) does not match but its second mask (V61 |
    // V62) does, so the default value written is "CLSID_SearchFolder".
    if (row.Default && (row.DefaultVersions & mask)) sink(NamespaceWrite{row.Subkey, L"", row.Default});
    if (row.OtherDefault && (row.OtherDefaultVersions & mask)) sink(NamespaceWrite{row.Subkey, L"", row.OtherDefault});
    if (row.Removal && (row.RemovalVersions & mask)) sink(NamespaceWrite{row.Subkey, L"Removal Message", row.Removal});
  }
}

// Windows' version as its kernel32.dll file carries it; what Windows reports
// when the file has no version information.
void Kernel32Version(unsigned& major, unsigned& minor) {
  DWORD versionMS = 0;
  bool known = false;
  // A reader set by a test replaces the file read entirely, including its failure case.
  if (Kernel32VersionReader()) {
    known = Kernel32VersionReader()(versionMS);
  } else {
    VS_FIXEDFILEINFO fixed{};
    wchar_t system[MAX_PATH];
    // A length of zero means failure, and a length of MAX_PATH or more means the buffer was too
    // small; either way the file is not read.
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length && length < MAX_PATH && ReadFixedFileInfo(std::wstring(system) + L"\\kernel32.dll", fixed)) {
      versionMS = fixed.dwFileVersionMS;
      known = true;
    }
  }
  // The high word of dwFileVersionMS is the major number: 0x00060001 gives 6.1.
  major = known ? HIWORD(versionMS) : 0;
  minor = known ? LOWORD(versionMS) : 0;
  // A major of 0 (no version information, a failed read, or a reader answering false) falls back
  // to the version Windows reports.
  if (major == 0) {
    const WindowsVersion reported = CurrentWindowsVersion();
    major = reported.Major;
    minor = reported.Minor;
  }
}

}  // namespace

const wchar_t kNamespaceKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\";

std::vector<NamespaceWrite> NamespaceWritesForThisWindows() {
  unsigned major = 0, minor = 0;
  Kernel32Version(major, minor);
  std::vector<NamespaceWrite> writes;
  ForEachWrite(major, minor, [&writes](const NamespaceWrite& write) { writes.push_back(write); });
  return writes;
}

// Passing an empty std::function restores the file read.
void SetKernel32VersionForTest(std::function<bool(DWORD&)> reader) { Kernel32VersionReader() = std::move(reader); }

// Writes into the 64-bit view on 64-bit Windows, the same view NamespaceValueExists reads.
bool WriteNamespaceValue(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  const REGSAM view = IsWin64() ? KEY_WOW64_64KEY : 0;
  return JournaledSetValue(root, path, view, name, StringData(text));
}

// Windows 10 and later (and versions the table does not know) keep their
// namespace entries elsewhere: nothing is written, and the repair says so.
bool FixNameSpace(TFixObject& issue) {
  // An empty list marks the issue as changing nothing but still reports success.
  const std::vector<NamespaceWrite> writes = NamespaceWritesForThisWindows();
  if (writes.empty()) {
    issue.ChangedNothing = true;
    return true;
  }
  // The result of each single write is ignored, so the repair answers true even when some values
  // could not be written.
  for (const NamespaceWrite& write : writes)
    WriteNamespaceValue(HKEY_LOCAL_MACHINE, kNamespaceKey + write.Subkey, write.Name, write.Text);
  return true;
}

}  // namespace omk
