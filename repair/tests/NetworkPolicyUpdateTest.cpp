// The network, policy and update repairs, in this process: the device
// installer and the console tools are played by stand-ins that record.
#include <gtest/gtest.h>

#include <windows.h>
#include <setupapi.h>
#include <cfgmgr32.h>

#include <functional>
#include <utility>

#include "repair/DeviceInstaller.h"
#include "repair/FixRoutines.h"
#include "repair/NetworkAdapterSwitch.h"
#include "platform/win/HeldFile.h"
#include "platform/win/Processes.h"
#include "platform/win/Registry.h"
#include "repair/RepairActions.h"
#include "platform/win/Services.h"
#include "repair/tests/RepairRun.h"
#include "repair/uPCFixHelper.h"

namespace omk {
namespace {

// {4d36e972-e325-11ce-bfc1-08002be10318}, the network adapter class.
const GUID kNetClass = {0x4d36e972, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
const GUID kHiddenNetClass = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
const GUID kDiskClass = {0x4d36e967, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// One fake device, at the index of its place in the list. Status and Problem are what NodeStatus
// reports. StatusFails makes NodeStatus return false after it has still filled both values.
struct FakeDevice {
  GUID Class;
  const wchar_t* ClassName;  // nullptr: the name cannot be had
  ULONG Status, Problem;
  bool StatusFails = false;
};

// A device list as the system's device installer gives it, recording every
// state change as (index, state).
class FakeDeviceInstaller : public DeviceInstaller, public DeviceSet {
 public:
  // Device indices are positions in this vector. The devices_ vector is never changed afterwards,
  // so every list handed out sees the same devices.
  explicit FakeDeviceInstaller(std::vector<FakeDevice> devices) : devices_(std::move(devices)) {}
  // Holds every ChangeState call, including ones answered as failed. Tests use it to check both
  // the order of calls and that nothing was changed.
  std::vector<std::pair<DWORD, DWORD>> Changes;
  // Counts calls to PresentDevices. The first test expects 1 + 6: one list for the enumeration,
  // then one fresh list for each of its six state changes.
  int ListsMade = 0;
  bool StateChangesAllowed = true;  // false: a 32-bit process on 64-bit Windows
  bool ChangesWork = true;

  // Each list is a View that forwards to this installer, so all lists share the devices, the
  // recording and lastIndex_. A View keeps a raw pointer to its owner, so the installer must
  // outlive every list it returns.
  std::unique_ptr<DeviceSet> PresentDevices() override {
    ++ListsMade;
    struct View : DeviceSet {
      FakeDeviceInstaller* Owner;
      bool DeviceClass(DWORD i, GUID& g) override { return Owner->DeviceClass(i, g); }
      bool ClassName(const GUID& g, std::wstring& n) override { return Owner->ClassName(g, n); }
      bool NodeStatus(DWORD i, ULONG& s, ULONG& p) override { return Owner->NodeStatus(i, s, p); }
      bool ChangeState(DWORD i, DWORD s) override { return Owner->ChangeState(i, s); }
      bool InstanceId(DWORD i, std::wstring& id) override { return Owner->InstanceId(i, id); }
    };
    auto view = std::make_unique<View>();
    view->Owner = this;
    return view;
  }
  // Only kHiddenNetClass counts as hidden here. A device of that class must be skipped even when
  // its class name reads "net".
  bool IsClassHidden(const GUID& g) override { return IsEqualGUID(g, kHiddenNetClass); }
  bool CanChangeState() override { return StateChangesAllowed; }

  // Returning false past the last index is how the repair's enumeration ends. The index is
  // remembered because ClassName receives only a GUID. DeviceClass must therefore be called for a
  // device before ClassName.
  bool DeviceClass(DWORD index, GUID& g) override {
    if (index >= devices_.size()) return false;
    g = devices_[index].Class;
    lastIndex_ = index;
    return true;
  }
  // Answers for the device last passed to DeviceClass. A null ClassName makes this fail, and one
  // of the tests below shows that such a failure ends the enumeration.
  bool ClassName(const GUID&, std::wstring& name) override {
    if (!devices_[lastIndex_].ClassName) return false;
    name = devices_[lastIndex_].ClassName;
    return true;
  }
  // There is no bounds check, so this relies on callers asking only about indices DeviceClass
  // accepted.
  bool NodeStatus(DWORD index, ULONG& status, ULONG& problem) override {
    status = devices_[index].Status;
    problem = devices_[index].Problem;
    return !devices_[index].StatusFails;
  }
  // The call is recorded before the answer, so a refused change still shows up in Changes.
  bool ChangeState(DWORD index, DWORD state) override {
    Changes.emplace_back(index, state);
    return ChangesWork;
  }
  bool InstanceId(DWORD index, std::wstring& id) override {
    if (index >= devices_.size()) return false;
    id = InstanceOf(index);
    return true;
  }
  // Each index gets its own instance identifier. The identifiers contain backslashes, as real ones
  // do, so the WMI path must quote them through WqlQuoted.
  static std::wstring InstanceOf(DWORD index) { return L"PCI\\VEN_8086&DEV_100E\\3&OMK&" + std::to_wstring(index); }

 private:
  std::vector<FakeDevice> devices_;
  DWORD lastIndex_ = 0;
};

// WMI's adapter methods as a stand-in: records every call as (instance,
// enabled) and answers from a rule.
class RecordingAdapterSwitch : public NetworkAdapterSwitch {
 public:
  std::vector<std::pair<std::wstring, bool>> Calls;
  // When Answer is empty, every call succeeds.
  std::function<bool(const std::wstring& instance, bool enabled)> Answer;
  bool SetEnabled(const std::wstring& instance, bool enabled) override {
    Calls.emplace_back(instance, enabled);
    return Answer ? Answer(instance, enabled) : true;
  }
};

// SetUp routes the repair's adapter switching to adapters_, and each test installs its own device
// list. TearDown clears both injected objects, so later tests reach the real ones.
class RepairTest : public test::RecordingRepairTest {
 protected:
  void SetUp() override {
    test::RecordingRepairTest::SetUp();
    SetNetworkAdapterSwitchForTest(&adapters_);
  }
  void TearDown() override {
    test::RecordingRepairTest::TearDown();
    SetDeviceInstallerForTest(nullptr);
    SetNetworkAdapterSwitchForTest(nullptr);
  }
  // Runs the repair on a default TFixObject and returns its success.
  bool RunDNSRepair() {
    TFixObject issue;
    return FixDNSError(issue);
  }
  RecordingAdapterSwitch adapters_;
};

using FixDNSErrorTest = RepairTest;

// Devices are skipped for any of three reasons: a class other than the network one, the status
// flag DN_NO_SHOW_IN_DM, or a hidden class. A device is also skipped when its problem shares a bit
// with 0x16. For example, 0x02 & 0x16 is 0x02, so it is skipped, while 0x01 & 0x16 is 0, so it is
// restarted. The class name comparison ignores letter case.
TEST_F(FixDNSErrorTest, FlushesThenRestartsOnlyTheVisibleAdaptersTheUserLeftOn) {
  FakeDeviceInstaller devices({
      {kDiskClass, L"DiskDrive", 0, 0},
      {kNetClass, L"Net", 0, 0},                  // 1: restarted
      {kNetClass, L"NET", 0, 0},                  // 2: letter case ignored
      {kNetClass, L"Net", DN_NO_SHOW_IN_DM, 0},   // hidden device
      {kNetClass, L"Net", 0, 22},                 // disabled by the user
      {kNetClass, L"Net", 0, 0x02},               // a problem bit of 0x16
      {kNetClass, L"Net", 0, 0x01},               // 6: other problems do not matter
      {kHiddenNetClass, L"net", 0, 0},            // class hidden from Device Manager
  });
  SetDeviceInstallerForTest(&devices);
  EXPECT_TRUE(RunDNSRepair());
  // StateChangesAllowed is left true, so the restarts go through the device installer and the WMI
  // switch is never called.
  EXPECT_TRUE(adapters_.Calls.empty()) << "32-bit Windows: the device installer does it";
  // The flush tool runs exactly once, by its full Sysnative path.
  EXPECT_EQ(Commands, std::vector<std::wstring>{L"\"" + test::Expanded(L"%windir%\\Sysnative") + L"\\ipconfig.exe\" /flushdns"});
  // Each adapter is disabled and re-enabled before the next one is touched.
  const std::vector<std::pair<DWORD, DWORD>> expected = {
      {1, DICS_DISABLE}, {1, DICS_ENABLE}, {2, DICS_DISABLE}, {2, DICS_ENABLE}, {6, DICS_DISABLE}, {6, DICS_ENABLE}};
  EXPECT_EQ(devices.Changes, expected);
  EXPECT_EQ(devices.ListsMade, 1 + 6) << "each state change works on a fresh list";
}

TEST_F(FixDNSErrorTest, On64BitWindowsRestartsTheSameAdaptersThroughWmiByTheirInstance) {
  FakeDeviceInstaller devices({
      {kNetClass, L"Net", 0, 0},                 // 0: restarted
      {kNetClass, L"Net", DN_NO_SHOW_IN_DM, 0},  // hidden device
      {kDiskClass, L"DiskDrive", 0, 0},
      {kNetClass, L"Net", 0, 22},                // disabled by the user
      {kNetClass, L"net", 0, 0x01},              // 4: restarted
  });
  // A refusing device installer sends the restarts through the adapter switch, keyed by instance
  // identifier.
  devices.StateChangesAllowed = false;
  SetDeviceInstallerForTest(&devices);
  EXPECT_TRUE(RunDNSRepair());
  // These are the identifiers of devices 0 and 4, the only two that pass the same filters as in
  // the previous test.
  const std::wstring first = FakeDeviceInstaller::InstanceOf(0), second = FakeDeviceInstaller::InstanceOf(4);
  const std::vector<std::pair<std::wstring, bool>> expected = {
      {first, false}, {first, true}, {second, false}, {second, true}};
  EXPECT_EQ(adapters_.Calls, expected);
  EXPECT_TRUE(devices.Changes.empty()) << "the device installer refuses a 32-bit process here";
}

// Success only when at least one adapter went off and on again, and the flush tool ran.
TEST_F(FixDNSErrorTest, ReportsFailureWhenNoAdapterCouldBeRestarted) {
  const std::wstring first = FakeDeviceInstaller::InstanceOf(0);
  // Each case sets who answers the switching and whether the flush succeeds. It then gives the
  // expected result and the number of switch calls. For "one of two restarted": device 0 refuses
  // to go off (1 call), and device 1 goes off and on (2 calls), making 3 calls and a success.
  // Refusing to go off means no attempt to switch back on, so "refuses" makes 2 calls. "Stays off"
  // makes 4.
  const struct {
    const char* name;
    bool throughWmi;
    std::function<bool(const std::wstring&, bool)> answer;
    bool changesWork, flushRuns, expected;
    size_t calls;
  } cases[] = {
      {"every adapter refuses to go off", true, [](const std::wstring&, bool) { return false; }, true, true, false, 2},
      {"every adapter stays off", true, [](const std::wstring&, bool on) { return !on; }, true, true, false, 4},
      {"one of two restarted", true, [&](const std::wstring& id, bool) { return id != first; }, true, true, true, 3},
      {"the flush tool was ended", true, nullptr, true, false, false, 4},
      {"the device installer fails", false, nullptr, false, true, false, 0},
  };
  // A fresh two-adapter list is used for each case. adapters_ lives in the fixture, so its calls
  // are cleared by hand.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDeviceInstaller devices({{kNetClass, L"Net", 0, 0}, {kNetClass, L"Net", 0, 0}});
    devices.StateChangesAllowed = !c.throughWmi;
    devices.ChangesWork = c.changesWork;
    SetDeviceInstallerForTest(&devices);
    adapters_.Calls.clear();
    adapters_.Answer = c.answer;
    // Returning kToolFailed makes the flush count as failed. In that case the result is false even
    // though both adapters were restarted.
    ToolResult = [&](const std::wstring&, unsigned long) { return c.flushRuns ? 0 : kToolFailed; };
    EXPECT_EQ(RunDNSRepair(), c.expected);
    EXPECT_EQ(adapters_.Calls.size(), c.calls);
    // Never switched on without having been switched off.
    for (size_t i = 0; i < adapters_.Calls.size(); ++i)
      if (adapters_.Calls[i].second) {
        // Switching on is never the first call, and it always directly follows switching the same
        // instance off.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(adapters_.Calls[i - 1], std::make_pair(adapters_.Calls[i].first, false));
      }
  }
  // A list with no network adapter at all gives failure whatever the flush does.
  FakeDeviceInstaller none({{kDiskClass, L"DiskDrive", 0, 0}});
  SetDeviceInstallerForTest(&none);
  ToolResult = nullptr;
  EXPECT_FALSE(RunDNSRepair()) << "no adapter at all";
}

TEST(NetworkAdapterSwitch, WmiFindsNoAdapterForAnUnknownInstance) {
  // Uses the real switch. The instance contains a backslash and a quote, so this also exercises
  // the quoting in a live query that matches nothing.
  EXPECT_FALSE(CurrentNetworkAdapterSwitch().SetEnabled(L"PCI\\VEN_0000&DEV_OMK\\NO'SUCH", false));
}

// The value is wrapped in single quotes. Each backslash is doubled, and a quote gets a backslash
// before it. The empty string becomes two quotes.
TEST(WqlQuoted, EscapesBackslashesAndQuotes) {
  EXPECT_EQ(WqlQuoted(L"PCI\\VEN_8086&DEV_100E\\3&2"), L"'PCI\\\\VEN_8086&DEV_100E\\\\3&2'");
  EXPECT_EQ(WqlQuoted(L"it's"), L"'it\\'s'");
  EXPECT_EQ(WqlQuoted(L""), L"''");
}

TEST_F(FixDNSErrorTest, AFailingClassNameOrStatusEndsTheEnumeration) {
  // Device 1 has no class name, so the enumeration ends there. Device 2 is never reached, and only
  // device 0's disable and enable are recorded.
  FakeDeviceInstaller noName({{kNetClass, L"Net", 0, 0}, {kDiskClass, nullptr, 0, 0}, {kNetClass, L"Net", 0, 0}});
  SetDeviceInstallerForTest(&noName);
  EXPECT_TRUE(RunDNSRepair()) << "the adapter before the failure was restarted";
  EXPECT_EQ(noName.Changes.size(), 2u);

  // The first device's status fails before any change, so the enumeration ends with nothing
  // changed, even for the healthy adapter after it.
  FakeDevice broken{kNetClass, L"Net", 0, 0, true};
  FakeDeviceInstaller noStatus({broken, {kNetClass, L"Net", 0, 0}});
  SetDeviceInstallerForTest(&noStatus);
  Run(itDNSError);
  EXPECT_TRUE(noStatus.Changes.empty());
}

// This is the free IsClassHidden, not the fake's member. It reads the class key of
// kHiddenNetClass. A missing key, and a key without NoDisplayClass, both mean visible. A
// NoDisplayClass value means hidden even when it is empty.
TEST(IsClassHidden, ReadsNoDisplayClassFromTheClassKey) {
  const wchar_t* classKey = L"SYSTEM\\CurrentControlSet\\Control\\Class\\{11111111-2222-3333-0404-040404040404}";
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, classKey);
  EXPECT_FALSE(IsClassHidden(kHiddenNetClass)) << "no key: not hidden";
  RegWriteString(HKEY_LOCAL_MACHINE, classKey, L"Class", L"Net");
  EXPECT_FALSE(IsClassHidden(kHiddenNetClass));
  RegWriteString(HKEY_LOCAL_MACHINE, classKey, L"NoDisplayClass", L"");
  EXPECT_TRUE(IsClassHidden(kHiddenNetClass));
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, classKey);
}

TEST(FixDNSError, RunsTheRealFlushToolAndReportsThatWineHasNoAdapterToRestart) {
  // Wine's device list has no network adapters: nothing is changed, and the
  // placeholder state-change calls are never reached.
  TFixObject issue;
  EXPECT_FALSE(FixDNSError(issue));
  // This 32-bit process in the 64-bit prefix takes the WMI path, which finds
  // adapters by the instance identifiers the device list gives.
  EXPECT_FALSE(CurrentDeviceInstaller().CanChangeState());
  // The real device list is expected to give identifiers with a backslash, the form the WMI path
  // looks adapters up by.
  std::unique_ptr<DeviceSet> devices = CurrentDeviceInstaller().PresentDevices();
  ASSERT_TRUE(devices);
  std::wstring instance;
  EXPECT_TRUE(devices->InstanceId(0, instance));
  EXPECT_NE(instance.find(L'\\'), std::wstring::npos) << instance;
}

// For each policy, the value is written both per user and per machine, next to an unrelated
// per-user value. Only the per-user copy of the policy value may go.
TEST(PolicyRepairs, RemoveOnlyThePerUserValue) {
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
  struct Case {
    TIssueType type;
    const wchar_t* value;
  } cases[] = {{itTaskMgrDisabled, L"DisableTaskMgr"}, {itRegeditDisabled, L"DisableRegistryTools"}};
  for (const Case& c : cases) {
    RegWriteString(HKEY_CURRENT_USER, key, c.value, L"1");
    RegWriteString(HKEY_LOCAL_MACHINE, key, c.value, L"1");
    RegWriteString(HKEY_CURRENT_USER, key, L"Other", L"1");
    TFixObject issue;
    issue.FixType = c.type;
    issue.DoFix();
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, key, c.value)) << c.value;
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, key, c.value)) << c.value;
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, key, L"Other"));
    // Absent already: still a success.
    EXPECT_TRUE(FixStepsFor(c.type)[0].Run(issue));
    RegDeleteValueIn(HKEY_LOCAL_MACHINE, key, c.value);
  }
  RegDeleteValueIn(HKEY_CURRENT_USER, key, L"Other");
}

using FixUpdateErrorTest = RepairTest;

// The file is opened with read and write sharing, so it can be read while another handle holds it.
// The size comes from GetFileSize and is read in one call. A file that cannot be opened yields
// "(cannot open)", which matches no batch text.
std::string ReadBytes(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  if (!file) return "(cannot open)";
  std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
  DWORD read = 0;
  ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  return bytes;
}

// The temporary folder for one test, set through the environment as Windows sets it.
class TemporaryFolderVariable {
 public:
  // Saves TEMP and points it at folder. The destructor puts the saved value back, so a failing
  // test does not leave TEMP changed.
  explicit TemporaryFolderVariable(const std::wstring& folder) {
    wchar_t old[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TEMP", old, MAX_PATH);
    old_ = old;
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
  }
  ~TemporaryFolderVariable() { SetEnvironmentVariableW(L"TEMP", old_.c_str()); }

 private:
  std::wstring old_;
};

TEST_F(FixUpdateErrorTest, ClearsTheStoresAndRunsAFreshHeldBatchFileFromAFolderWithABlank) {
  // User names, and so the temporary folders below the profile, often hold blanks.
  test::TempFolder blankTemp(L"omk temp folder");
  // %temp% now expands to a path with a blank. The check that follows confirms the batch file path
  // lands there.
  TemporaryFolderVariable temp(blankTemp.Path());
  const std::wstring windows = test::Expanded(L"%windir%");
  const std::wstring store = windows + L"\\SoftwareDistribution";
  CreateDirectoryW(store.c_str(), nullptr);
  CreateDirectoryW((store + L"\\DataStore").c_str(), nullptr);
  CreateDirectoryW((store + L"\\Download").c_str(), nullptr);
  CreateDirectoryW((store + L"\\Download\\pkg").c_str(), nullptr);
  ASSERT_TRUE(test::WriteTextFile(store + L"\\DataStore\\DataStore.edb", "db"));
  ASSERT_TRUE(test::WriteTextFile(store + L"\\Download\\pkg\\a.cab", "cab", FILE_ATTRIBUTE_READONLY));
  const std::wstring script = test::Expanded(L"%temp%\\updatefix.bat");
  ASSERT_EQ(script, blankTemp / L"updatefix.bat");
  // The stale text is longer than nothing and is compared at the end. If the repair overwrote this
  // file in place rather than writing it anew, leftover bytes would show in seenBytes.
  ASSERT_TRUE(test::WriteTextFile(script, "stale text that is much longer than nothing at all\r\n"));

  std::string seenBytes;
  bool writableWhileRunning = true, deletableWhileRunning = true;
  // Runs while the command is in progress. It checks the exact command line: /d /s /c with the
  // quoted script inside an outer pair of quotes, which keeps the blank in the path intact. It
  // then takes the bytes as they were run and tries to open the script for writing and to delete
  // it. Both must fail, showing the repair holds the file throughout.
  DuringRun = [&](const std::wstring& line) {
    EXPECT_EQ(line, L"\"" + test::Expanded(L"%windir%\\Sysnative") + L"\\cmd.exe\" /d /s /c \"\"" + script + L"\"\"");
    seenBytes = ReadBytes(script);
    UniqueHandle writer(CreateFileW(script.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
    writableWhileRunning = static_cast<bool>(writer);
    deletableWhileRunning = DeleteFileW(script.c_str()) != FALSE;
  };
  // The real update service of the test machine is running.
  ASSERT_TRUE(ControlServiceAndWait(L"wuauserv", ServiceAction::Start, 10000));
  ASSERT_EQ(ServiceState(L"wuauserv"), SERVICE_RUNNING);
  Run(itUpdateError);

  const int state = ServiceState(L"wuauserv");
  // A stop in progress also counts, since the stop is not awaited to completion.
  EXPECT_TRUE(state == SERVICE_STOPPED || state == SERVICE_STOP_PENDING) << state;
  EXPECT_EQ(Commands.size(), 1u);
  EXPECT_EQ(Limits, std::vector<unsigned long>{kUpdateScriptLimitMs});
  EXPECT_FALSE(writableWhileRunning);
  EXPECT_FALSE(deletableWhileRunning);
  // The files are deleted, including the read-only one, but the folders they were in remain.
  EXPECT_FALSE(test::Exists(store + L"\\DataStore\\DataStore.edb"));
  EXPECT_FALSE(test::Exists(store + L"\\Download\\pkg\\a.cab"));
  EXPECT_TRUE(test::Exists(store + L"\\Download\\pkg"));
  EXPECT_EQ(ReadBytes(script), seenBytes) << "the batch file stays after the repair";

  // Lines 6 and 7 remove the backups of an earlier run before 8 and 9 make new ones.
  const char* lines[] = {
      "@echo off",
      "net stop bits /y",
      "net stop cryptsvc /y",
      "net stop wuauserv /y",
      "attrib -s -h %windir%\\system32\\catroot2",
      "rd /s /q %systemroot%\\softwaredistribution.old",
      "rd /s /q %systemroot%\\System32\\Catroot2.old",
      "ren %systemroot%\\softwaredistribution softwaredistribution.old",
      "ren %systemroot%\\System32\\Catroot2 catroot2.old",
      "del /A/S %systemroot%\\system32\\CatRoot\\{127D0A1D-4EF2-11D1-8608-00C04FC295EE}\\tmp*.cat",
      "del /A/S %systemroot%\\system32\\CatRoot\\{F750E6C3-38EE-11D1-85E5-00C04FC295EE}\\tmp*.cat",
      "del /A/S %systemroot%\\System32\\CatRoot\\{F750E6C3-38EE-11D1-85E5-00C04FC295EE}\\kb*.cat",
      "del /A/S %systemroot%\\System32\\CatRoot\\{127D0A1D-4EF2-11D1-8608-00C04FC295EE}\\kb*.cat",
      "regsvr32 /u /s softpub.dll",
      "regsvr32 /u /s wintrust.dll",
      "regsvr32 /u /s dssenh.dll",
      "regsvr32 /u /s rsaenh.dll",
      "regsvr32 /u /s mssip32.dll",
      "regsvr32 /u /s cryptdlg.dll",
      "regsvr32 /s softpub.dll",
      "regsvr32 /s wintrust.dll",
      "regsvr32 /s dssenh.dll",
      "regsvr32 /s rsaenh.dll",
      "regsvr32 /s mssip32.dll",
      "regsvr32 /s cryptdlg.dll",
      "attrib -s -h %windir%",
      "attrib -s -h %windir%\\system32",
      "sc config wuauserv start= auto",
      "sc config bits start= auto",
      "sc config cryptsvc start= auto",
      "net start bits",
      "net start cryptsvc",
      "net start wuauserv",
  };
  // The expected text is every line above, each ended by CR LF.
  std::string expected;
  for (const char* line : lines) expected.append(line).append("\r\n");
  EXPECT_EQ(seenBytes, expected);
  DeleteFileW(script.c_str());
}

// The stale file is held open with read sharing only, so it cannot be deleted. The repair must
// then run nothing and leave the file's text untouched. The handle closes after the run so the
// cleanup can delete it.
TEST_F(FixUpdateErrorTest, AStaleBatchFileThatCannotBeDeletedStopsTheRepair) {
  const std::wstring script = test::Expanded(L"%temp%\\updatefix.bat");
  ASSERT_TRUE(test::WriteTextFile(script, "someone else's"));
  {
    UniqueHandle locked(CreateFileW(script.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    Run(itUpdateError);
  }
  EXPECT_TRUE(Commands.empty());
  EXPECT_EQ(ReadBytes(script), "someone else's");
  DeleteFileW(script.c_str());
}

// A stand-in for a service of Windows 10 and 11 that holds the update store.
struct StandInService {
  // Any leftover service of the same name is removed first. A helper program is then registered as
  // a demand-start service and started. Created is true only when both steps worked.
  explicit StandInService(const wchar_t* name) : Name(name) {
    Remove();
    Created = CreateServiceEntry(test::HelperPath(L"system_test_service.exe"), Name, Name, SERVICE_DEMAND_START) &&
              ControlServiceAndWait(Name, ServiceAction::Start, 10000);
  }
  ~StandInService() { Remove(); }
  // Stops and deletes the service, ignoring failures, so it also works when the service is absent.
  void Remove() {
    ControlServiceAndWait(Name, ServiceAction::Stop, 10000);
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    UniqueServiceHandle service(OpenServiceW(manager.Get(), Name, DELETE));
    if (service) DeleteService(service.Get());
  }
  const wchar_t* Name;
  bool Created = false;
};

// The batch file renames the store; the repair fails when it stays where it was.
TEST_F(FixUpdateErrorTest, StopsTheStoreHoldersAndFailsWhenTheStoreWasNotRenamed) {
  // The test creates and deletes services under these names, so it does not run where real ones
  // exist.
  if (ServiceExists(L"UsoSvc") || ServiceExists(L"DoSvc")) GTEST_SKIP() << "this machine has the real services";
  const std::wstring windows = test::Expanded(L"%windir%");
  const std::wstring store = windows + L"\\SoftwareDistribution";
  const std::wstring old = store + L".old";
  // The repair succeeds only when the batch ran to its end and the store is no longer where it
  // was. "No store at all" succeeds because there is nothing to rename. An existing .old folder
  // does not count as a rename.
  struct Case {
    const char* name;
    bool storeExists, batchRenames, staleOldLeft, batchEnds, expected;
  } cases[] = {
      {"renamed", true, true, false, true, true},
      {"held, not renamed", true, false, false, true, false},
      {"not renamed, an earlier backup left", true, false, true, true, false},
      {"no store at all", false, false, false, true, true},
      {"renamed, but the batch file was ended at its limit", true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both services are created anew for each case and removed when the iteration ends.
    StandInService orchestrator(L"UsoSvc"), delivery(L"DoSvc");
    ASSERT_TRUE(orchestrator.Created && delivery.Created);
    test::TempFolder::Remove(old);
    test::TempFolder::Remove(store);
    if (c.storeExists) {
      ASSERT_TRUE(CreateDirectoryW(store.c_str(), nullptr));
    }
    if (c.staleOldLeft) {
      ASSERT_TRUE(CreateDirectoryW(old.c_str(), nullptr));
    }
    std::vector<int> statesDuringRun;
    // Records both services' states while the batch runs, then renames the store as the batch file
    // would.
    DuringRun = [&](const std::wstring&) {
      statesDuringRun = {ServiceState(L"UsoSvc"), ServiceState(L"DoSvc")};
      if (c.batchRenames) {
        EXPECT_TRUE(MoveFileW(store.c_str(), old.c_str()));
      }
    };
    ToolResult = [&](const std::wstring&, unsigned long) { return c.batchEnds ? 0 : kToolFailed; };
    TFixObject issue;
    EXPECT_EQ(FixUpdateError(issue), c.expected);
    EXPECT_EQ(statesDuringRun, (std::vector<int>{SERVICE_STOPPED, SERVICE_STOPPED}));
    // The repair starts the store holders again after the batch, whatever the outcome.
    EXPECT_EQ(ServiceState(L"UsoSvc"), SERVICE_RUNNING) << "started again afterwards";
    EXPECT_EQ(ServiceState(L"DoSvc"), SERVICE_RUNNING);
    // Cleared so the callback, which refers to this iteration's case, is not kept past it.
    DuringRun = nullptr;
  }
  test::TempFolder::Remove(old);
  DeleteFileW(test::Expanded(L"%temp%\\updatefix.bat").c_str());
}

TEST(HeldFile, TheCommandProcessorRunsABatchFileWhileItIsHeld) {
  test::TempFolder folder(L"omk_held_file");
  const std::wstring script = folder / L"held.bat";
  const std::wstring marker = folder / L"ran.txt";
  std::string text = "@echo off\r\necho ran> \"";
  // Each wide character of the marker path becomes one byte of the batch text.
  for (wchar_t c : marker) text += static_cast<char>(c);
  text += "\"\r\n";
  HeldFile held(script, text);
  ASSERT_TRUE(held.Held());
  // A second HeldFile on the same, already existing path does not hold it.
  EXPECT_FALSE(HeldFile(script, "other").Held()) << "an existing file is never written through";
  // The command processor runs the script while it is held. The marker it writes shows that the
  // script ran.
  EXPECT_EQ(RunAndWait(script, SW_HIDE), 0);
  EXPECT_TRUE(test::Exists(marker));
}

}  // namespace
}  // namespace omk
