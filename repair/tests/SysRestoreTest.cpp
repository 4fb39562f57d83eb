// System Restore: the calls Wine has only as placeholders are played by
// stand-ins; the question, error and busy indicator by a recording window layer.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include "platform/win/Handles.h"
#include "platform/win/Registry.h"
#include "repair/USysRestoreFuns.h"
#include "repair/tests/RepairRun.h"

namespace omk {
namespace {

// Known status codes map to fixed sentences; any other code is given as its decimal number, e.g. 5
// gives "5".
TEST(RestoreStatusText, NamesTheKnownCodesAndGivesOthersInDecimal) {
  const struct {
    DWORD code;
    const wchar_t* text;
  } cases[] = {{0, L"Call Successful."},
               {10, L"The function was called in safe mode."},
               {13, L"The sequence number is invalid."},
               {80, L"Pending file rename operations exist."},
               {112, L"System Restore is in Standby Mode because disk space is low."},
               {1058, L"System Restore is disabled."},
               {1359, L"An internal error occurred."},
               {1460, L"The call timed out."},
               {5, L"5"}};
  for (const auto& c : cases) EXPECT_EQ(RestoreStatusText(c.code), c.text);
}

// System Restore as Windows answers: a probe (END_NESTED_SYSTEM_CHANGE) that
// fails with 1058 while it is off, and a creation with a chosen outcome.
struct FakeRestore {
  // While false, every probe fails with 1058 (ERROR_SERVICE_DISABLED) whatever probeFailure says.
  bool enabled = true;
  DWORD probeFailure = 0;     // status of a failing probe while enabled; 0: the probe succeeds
  // What a creation call returns; createStatus is what it puts in the status, independently of the
  // result.
  BOOL createResult = TRUE;
  DWORD createStatus = 0;
  // Counts EnableThroughWmi calls; each call also turns enabled back on.
  int enableCalls = 0;
  // A copy of every request that was not a probe, in arrival order.
  std::vector<RESTOREPOINTINFOW> created;
  // "security|ARGUMENTS" and "create" in the order they came.
  std::vector<std::wstring> order;

  // The lambdas capture this, so the fake must stay installed only as long as it lives;
  // RestoreTest's TearDown replaces them with an empty set.
  void Install() {
    RestoreCalls calls;
    calls.Supported = [] { return true; };
    calls.EnableThroughWmi = [this] {
      ++enableCalls;
      enabled = true;
      return true;
    };
    calls.SetRestorePoint = [this](RESTOREPOINTINFOW* info, STATEMGRSTATUS* status) -> BOOL {
      // Any other event type counts as a creation and is answered with sequence number 77.
      if (info->dwEventType == END_NESTED_SYSTEM_CHANGE) {
        if (!enabled) status->nStatus = ERROR_SERVICE_DISABLED;
        else status->nStatus = probeFailure;
        return enabled && probeFailure == 0;
      }
      created.push_back(*info);
      order.push_back(L"create");
      status->nStatus = createStatus;
      status->llSequenceNumber = 77;
      return createResult;
    };
    // Records the descriptor as SDDL followed by the three flags, in the same list as the
    // creations, so a test can see that security was set before creating.
    calls.InitializeSecurity = [this](PSECURITY_DESCRIPTOR descriptor, DWORD authentication, DWORD impersonation,
                                      DWORD capabilities) {
      order.push_back(L"security|" + DescriptorText(descriptor) + L"|" + std::to_wstring(authentication) + L"|" +
                      std::to_wstring(impersonation) + L"|" + std::to_wstring(capabilities));
      return S_OK;
    };
    SetRestoreCallsForTest(calls);
  }
  // Converts the owner, group and DACL to SDDL. The wstring is built from text before holder frees
  // the LocalAlloc buffer on return.
  static std::wstring DescriptorText(PSECURITY_DESCRIPTOR descriptor) {
    if (!descriptor || !IsValidSecurityDescriptor(descriptor)) return L"(invalid)";
    LPWSTR text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            &text, nullptr))
      return L"(not convertible)";
    UniqueLocalMemory holder(text);
    return text;
  }
};

// CoInitializeSecurity as System Restore needs it to call back: execute
// rights for administrators, local service, network service, the caller and
// the system; privacy (6), identify (2), no activate-as-activator and no
// custom marshalling.
const std::wstring kComSecurity = L"security|O:BAG:BAD:(A;;CCDC;;;BA)(A;;CCDC;;;LS)(A;;CCDC;;;NS)(A;;CCDC;;;PS)"
                                  L"(A;;CCDC;;;SY)|6|2|" +
                                  std::to_wstring(EOAC_DISABLE_AAA | EOAC_NO_CUSTOM_MARSHAL);

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override { fake.Install(); }
  // An empty set ensures no lambda pointing into this destroyed fixture stays installed for later
  // tests.
  void TearDown() override { SetRestoreCallsForTest({}); }
  FakeRestore fake;
};

// A probe failing with a code other than 1058 still counts as enabled, but its text is reported,
// e.g. 1460 gives "The call timed out.".
TEST_F(RestoreTest, OnlyStatus1058MeansDisabled) {
  std::wstring text;
  EXPECT_TRUE(IsRestoreEnabled(text));
  fake.probeFailure = 1460;
  EXPECT_TRUE(IsRestoreEnabled(text));
  EXPECT_EQ(text, L"The call timed out.");
  fake.enabled = false;
  EXPECT_FALSE(IsRestoreEnabled(text));
  EXPECT_EQ(text, L"System Restore is disabled.");
}

// Returns the creation's status; a request is BEGIN_SYSTEM_CHANGE of type APPLICATION_INSTALL with
// sequence number 0.
TEST_F(RestoreTest, CreationReportsItsStatusAndAFailureWithStatusZero) {
  int64_t sequence = 0;
  EXPECT_EQ(CreateRestorePoint(L"Created by Orvel Mendkit", sequence), 0u);
  EXPECT_EQ(sequence, 77);
  ASSERT_EQ(fake.created.size(), 1u);
  EXPECT_EQ(fake.created[0].dwEventType, static_cast<DWORD>(BEGIN_SYSTEM_CHANGE));
  EXPECT_EQ(fake.created[0].dwRestorePtType, static_cast<DWORD>(APPLICATION_INSTALL));
  EXPECT_EQ(fake.created[0].llSequenceNumber, 0);
  EXPECT_STREQ(fake.created[0].szDescription, L"Created by Orvel Mendkit");

  fake.createResult = FALSE;
  fake.createStatus = 112;
  EXPECT_EQ(CreateRestorePoint(L"x", sequence), 112u);
  fake.createStatus = 0;
  // A FALSE result with status 0 must still give a nonzero return; which value it is goes
  // unchecked.
  EXPECT_NE(CreateRestorePoint(L"x", sequence), 0u) << "a failing call is a failure whatever its status says";

  const std::wstring longText(300, L'd');
  CreateRestorePoint(longText, sequence);
  // A 300-character description reaches System Restore cut to its first 127 characters.
  EXPECT_EQ(std::wstring(fake.created.back().szDescription), longText.substr(0, 127));
}

// The window layer as the main window provides it, recording what it was asked.
class RecordingUi : public RestorePointUi {
 public:
  bool answer = true;
  // Every question and busy text in order, as "ask|caption|text" or "busy|text".
  std::vector<std::wstring> shown;
  HWND busy = nullptr;
  // Stays at -99 unless a marked WM_CLOSE delivers a result.
  int busyResult = -99;

  // Always returns the built-in text, so the expected strings below are those fallbacks.
  std::wstring Text(const wchar_t*, const wchar_t*, const wchar_t* fallback) override { return fallback; }
  bool AskYesNo(const std::wstring& text, const std::wstring& caption) override {
    shown.push_back(L"ask|" + caption + L"|" + text);
    return answer;
  }
  // Registering the class again on a later call fails but leaves the class usable. The pointer
  // stored in GWLP_USERDATA is how Proc reaches this object.
  HWND PrepareBusy(const std::wstring& text) override {
    shown.push_back(L"busy|" + text);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = L"OmkTestBusy";
    RegisterClassW(&windowClass);
    busy = CreateWindowExW(0, L"OmkTestBusy", text.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(busy, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return busy;
  }
  // Pumps messages until Proc clears busy on the marked close, then returns the result that close
  // carried.
  int ShowBusyModal() override {
    MSG msg;
    while (busy && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return busyResult;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // self is read only for a marked WM_CLOSE, which comes after PrepareBusy has stored the
    // pointer.
    auto* self = reinterpret_cast<RecordingUi*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CLOSE) {
      if (lParam != kRestoreDoneMark) return 0;  // the user cannot close it
      // The wParam of the marked close becomes ShowBusyModal's return value.
      self->busyResult = static_cast<int>(wParam);
      DestroyWindow(window);
      self->busy = nullptr;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

const wchar_t kBusy[] = L"busy|Creating a system restore point...";
const wchar_t kFailure[] =
    L"ask|Error|Failure to create restore point.\nDo you want to run the repair without a restore point?";
const wchar_t kQuestion[] = L"ask|Confirm|System Restore is disabled. Do you want to enable system restore?";

// With restore enabled, only the busy text is shown, and COM security is set before the single
// creation.
TEST_F(RestoreTest, BeforeTheRenewRepairAPointIsMadeBehindTheBusyIndicatorWithCallBackSecurity) {
  RecordingUi ui;
  EXPECT_EQ(CreateRestorePointBeforeRepair(ui), RestorePointOutcome::Made);
  EXPECT_EQ(ui.shown, std::vector<std::wstring>{kBusy});
  ASSERT_EQ(fake.created.size(), 1u);
  EXPECT_STREQ(fake.created[0].szDescription, L"Created by Orvel Mendkit");
  EXPECT_EQ(fake.order, (std::vector<std::wstring>{kComSecurity, L"create"}));
}

// After a failed creation both answers are tried: yes gives NotMade and no gives Cancelled, each
// after the busy text and the error question.
TEST_F(RestoreTest, AFailedCreationAsksWhetherToRepairWithoutAPoint) {
  fake.createResult = FALSE;
  fake.createStatus = 1460;
  for (bool goOn : {true, false}) {
    RecordingUi ui;
    ui.answer = goOn;
    EXPECT_EQ(CreateRestorePointBeforeRepair(ui), goOn ? RestorePointOutcome::NotMade : RestorePointOutcome::Cancelled);
    EXPECT_EQ(ui.shown, (std::vector<std::wstring>{kBusy, kFailure}));
  }
}

// While disabled, a no leaves restore off with nothing created, and a yes enables it once, then
// shows the busy text and creates.
TEST_F(RestoreTest, WhenDisabledItAsksAndEnablesOnlyOnYes) {
  fake.enabled = false;
  RecordingUi declining;
  declining.answer = false;
  EXPECT_EQ(CreateRestorePointBeforeRepair(declining), RestorePointOutcome::NotMade);
  EXPECT_EQ(declining.shown, std::vector<std::wstring>{kQuestion});
  EXPECT_TRUE(fake.created.empty());
  EXPECT_EQ(fake.enableCalls, 0);

  RecordingUi agreeing;
  EXPECT_EQ(CreateRestorePointBeforeRepair(agreeing), RestorePointOutcome::Made);
  EXPECT_EQ(agreeing.shown, (std::vector<std::wstring>{kQuestion, kBusy}));
  EXPECT_EQ(fake.enableCalls, 1);
  EXPECT_EQ(fake.created.size(), 1u);
}

// When Supported is false, the call returns NotMade without showing anything.
TEST(CreateRestorePointBeforeRepair, UnsupportedWindowsSkipsSilently) {
  RestoreCalls calls;
  calls.Supported = [] { return false; };
  SetRestoreCallsForTest(calls);
  RecordingUi ui;
  EXPECT_EQ(CreateRestorePointBeforeRepair(ui), RestorePointOutcome::NotMade);
  EXPECT_TRUE(ui.shown.empty());
  SetRestoreCallsForTest({});
}

// Windows 10 and 11 have System Restore: the version check reads "6" as "6
// and later". The XP family needs WMI's provider library, which Wine lacks.
TEST(IsRestoreSupported, EveryVersionFromTheXPFamilyOnWhereTheLibraryIs) {
  const struct {
    const wchar_t* version;
    bool supported;
  } cases[] = {{L"win2k", false}, {L"winxp", false}, {L"vista", true}, {L"win7", true},
               {L"win8", true},   {L"win81", true},  {L"win10", true}};
  // RunRepair runs the repair under the given Windows version; exit code 0 means supported.
  for (const auto& c : cases) EXPECT_EQ(test::RunRepair(c.version, L"restoresupported").ExitCode, c.supported ? 0 : 1) << c.version;
}

// The real registry under each Windows version Wine can report: 6.2 and
// every later version write, and only into the 64-bit view, replacing a
// value of another type.
TEST(AllowFrequentRestorePoints, WritesTheTwoValuesInThe64BitViewFromWindows8On) {
  const wchar_t* key = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
  // Returns string literals so the EXPECT_STREQ calls compare text; "(not 0)" covers any other
  // DWORD.
  auto read = [key](REGSAM view, const wchar_t* name) {
    UniqueRegKey handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | view, handle.Put()) != ERROR_SUCCESS) return L"(no key)";
    DWORD type = 0, number = 0, size = sizeof(number);
    if (RegQueryValueExW(handle.Get(), name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) return L"(none)";
    if (type != REG_DWORD) return L"(other type)";
    RegQueryValueExW(handle.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
    return number == 0 ? L"0" : L"(not 0)";
  };
  const struct {
    const wchar_t* version;
    bool written;
  } cases[] = {{L"winxp", false}, {L"vista", false}, {L"win7", false},
               {L"win8", true},   {L"win81", true},  {L"win10", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The key is removed from both views before each version, so one version's writes cannot pass
    // for the next one's.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
      UniqueRegKey parent;
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_ALL_ACCESS | view,
                    parent.Put());
      RegDeleteKeyExW(parent.Get(), L"SystemRestore", view, 0);
    }
    // A string of the wrong type and a nonzero frequency are planted so the repair is seen
    // replacing both with DWORD 0.
    RegWriteString(HKEY_LOCAL_MACHINE, key, L"ScopeSnapshots", L"text of another type");
    RegWriteInteger(HKEY_LOCAL_MACHINE, key, L"SystemRestorePointCreationFrequency", 1440);
    ASSERT_EQ(test::RunRepair(c.version, L"restorepoint").ExitCode, 0);
    EXPECT_STREQ(read(KEY_WOW64_64KEY, L"SystemRestorePointCreationFrequency"), c.written ? L"0" : L"(not 0)");
    EXPECT_STREQ(read(KEY_WOW64_64KEY, L"ScopeSnapshots"), c.written ? L"0" : L"(other type)");
    // The 32-bit view must never receive the key, for any version.
    EXPECT_STREQ(read(KEY_WOW64_32KEY, L"SystemRestorePointCreationFrequency"), L"(no key)");
  }
  // Removes the key the last run left behind.
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
}

}  // namespace
}  // namespace omk
