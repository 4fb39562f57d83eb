// The notification service step against Wine's real service control manager,
// with the tests' small service standing in for Dockwatch.exe.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assist/NotificationService.h"
#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"
#include "platform/win/OrdinaryUserWrite.h"
#include "platform/win/Services.h"

namespace omk {
namespace {

// OMK_TEST_HELPERS_LINUX names the helpers' folder as a host path, and WinePath turns it into a
// path that Windows calls accept.
std::wstring HelperPath(const wchar_t* exe) { return test::WinePath(OMK_TEST_HELPERS_LINUX) + L"\\" + exe; }

// Stops the service, then polls up to 100 times at 100 ms (about 10 seconds) for SERVICE_STOPPED
// before deleting it. A missing service is left alone.
void RemoveService() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kNotificationServiceName, SERVICE_ALL_ACCESS));
  if (!service) return;
  SERVICE_STATUS status{};
  ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
  for (int i = 0; i < 100 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
    Sleep(100);
  DeleteService(service.Get());
}

// True only when the service reports a process id and a zero-timeout wait on that process times
// out, meaning it has not ended.
bool ServiceProcessRuns() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kNotificationServiceName, SERVICE_QUERY_STATUS));
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service.Get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                            &needed) ||
      status.dwProcessId == 0) {
    return false;
  }
  UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
  return process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// A program folder with the test service in it as Dockwatch.exe (or not).
class ProgramFolder {
 public:
  // CreateDirectoryW does no harm when the folder already exists, and CopyFileW with FALSE
  // overwrites an older Dockwatch.exe.
  ProgramFolder(const wchar_t* name, bool withProgram) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + name + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
    if (withProgram) CopyFileW(HelperPath(L"system_test_service.exe").c_str(), (path_ + L"Dockwatch.exe").c_str(), FALSE);
  }
  // The copied program is removed first, because RemoveDirectoryW deletes the folder only when it
  // is empty.
  ~ProgramFolder() {
    DeleteFileW((path_ + L"Dockwatch.exe").c_str());
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

// Removing the service both before and after each test keeps one test's installation from deciding
// another test's outcome.
class NotificationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveService(); }
  void TearDown() override { RemoveService(); }
};

// Passed in place of the real folder check. It answers false for any folder and file, and
// InstallNotificationService takes that as a folder ordinary users cannot change.
bool Protected(const std::wstring&, const std::wstring&) { return false; }

}  // namespace

// Wine keeps no security of its own for files (it shows the Unix owner with
// full access), so the rule is shown on descriptors made from SDDL, and the
// real folders of the test are writable by their user, as they should be.
TEST(OrdinaryUserWrite, OnlyAdministratorsAndTheSystemMayChangeAProtectedFolder) {
  struct Case {
    const wchar_t* sddl;
    bool writable;
  };
  // In SDDL, a "P" after "D:" marks the access list protected. SY, BA, BU, AU, IU and WD stand for
  // System, Administrators, Users, Authenticated Users, Interactive and Everyone. Write rights for
  // a non-administrator group, a user as owner, or no access list at all make the folder count as
  // writable.
  const Case cases[] = {
      {L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)", false},
      {L"O:SYD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;WD)", false},
      {L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;BU)", true},         // users: full control
      {L"O:BAD:(A;OICI;FA;;;BA)(A;CIIO;0x4;;;AU)", true},                          // authenticated: add files
      {L"O:BAD:(A;OICI;FA;;;BA)(A;;0x10000;;;IU)", true},                          // interactive: delete
      {L"O:BAD:(A;OICI;FA;;;BA)(A;;WD;;;WD)", true},                               // everyone: change permissions
      {L"O:BUD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", true},                           // a user owns it
      {L"O:BA", true},                                                             // no access list at all
  };
  for (const Case& c : cases) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &descriptor, nullptr))
        << c.sddl;
    // ConvertStringSecurityDescriptorToSecurityDescriptorW allocates the descriptor with
    // LocalAlloc, and the holder frees it when the iteration ends.
    UniqueLocalMemory hold(descriptor);
    EXPECT_EQ(SecurityLetsOrdinaryUsersWrite(descriptor), c.writable) << c.sddl;
  }
  ProgramFolder mine(L"omk notify mine", true);
  EXPECT_TRUE(OrdinaryUsersCanWrite(mine.Path(), mine.Path() + L"Dockwatch.exe"));
  // A folder that does not exist counts as writable.
  EXPECT_TRUE(OrdinaryUsersCanWrite(L"Z:\\no\\such\\folder\\"));
}

TEST_F(NotificationServiceTest, InstalledOnlyWithTheProgramAndFromAProtectedFolder) {
  {
    ProgramFolder empty(L"omk notify empty", false);
    // With no Dockwatch.exe present, the step stops at NoProgram even though the folder passes as
    // protected.
    EXPECT_EQ(InstallNotificationService(empty.Path(), Protected), TNotificationStep::NoProgram);
    // The user's own folder, as its real security says.
    ProgramFolder open(L"omk notify open", true);
    EXPECT_EQ(InstallNotificationService(open.Path()), TNotificationStep::UnsafeFolder);
    EXPECT_FALSE(ServiceExists(kNotificationServiceName));
  }
  ProgramFolder safe(L"omk notify safe", true);
  // Started means installed and running, which the checks below confirm through a live process,
  // automatic start and the fixed description.
  EXPECT_EQ(InstallNotificationService(safe.Path(), Protected), TNotificationStep::Started);
  ASSERT_TRUE(ServiceExists(kNotificationServiceName));
  EXPECT_TRUE(ServiceProcessRuns());
  EXPECT_EQ(ServiceStartType(kNotificationServiceName), SERVICE_AUTO_START);
  EXPECT_EQ(ServiceDescription(kNotificationServiceName),
            L"Notice user when someone replied his post or someone posted a paid question.");
  {
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    UniqueServiceHandle service(OpenServiceW(manager.Get(), kNotificationServiceName, SERVICE_QUERY_CONFIG));
    DWORD needed = 0;
    // The first call, made with no buffer, only learns the size needed; the second call fills a
    // buffer of that size.
    QueryServiceConfigW(service.Get(), nullptr, 0, &needed);
    auto buffer = std::make_unique<BYTE[]>(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.get());
    ASSERT_TRUE(QueryServiceConfigW(service.Get(), config, needed, &needed));
    // The binary path is quoted, so the spaces in the temporary folder name cannot split it.
    EXPECT_EQ(std::wstring(config->lpBinaryPathName), L"\"" + safe.Path() + L"Dockwatch.exe\"");
    EXPECT_EQ(std::wstring(config->lpDisplayName), L"Orvel Assist Service");
    EXPECT_EQ(config->dwServiceType, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS));
    EXPECT_EQ(config->dwErrorControl, static_cast<DWORD>(SERVICE_ERROR_NORMAL));
    EXPECT_EQ(std::wstring(config->lpServiceStartName), L"LocalSystem");
  }
  // Running already: nothing is reconfigured and nothing waits.
  ASSERT_TRUE(SetServiceStartType(kNotificationServiceName, 3, L""));
  EXPECT_EQ(InstallNotificationService(safe.Path(), Protected), TNotificationStep::Started);
  EXPECT_EQ(ServiceStartType(kNotificationServiceName), SERVICE_DEMAND_START);
}

}  // namespace omk
