// Service helpers against Wine's real service control manager, with a small
// service of our own that is installed for the test and removed afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win/FileVersionInfo.h"
#include "platform/win/Services.h"
#include "platform/tests/win/SystemTestSupport.h"

namespace omk {
namespace {

// The one service name that every test here installs and removes.
const wchar_t kService[] = L"OrvelRepairTestSvc";

// Stops and deletes the test service if it exists, polling up to 100 times at 100 ms for the
// stopped state. It returns quietly when the service is absent, so it serves both SetUp and
// TearDown.
void RemoveService() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kService, SERVICE_ALL_ACCESS));
  if (!service) return;
  SERVICE_STATUS status{};
  ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
  for (int i = 0; i < 100 && QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED; ++i)
    Sleep(100);
  DeleteService(service.Get());
}

// Reads the binary path as the service control manager stored it. A first call with no buffer only
// yields the size needed, and a size of zero means the service could not be queried.
std::wstring RecordedBinaryPath() {
  UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  UniqueServiceHandle service(OpenServiceW(manager.Get(), kService, SERVICE_QUERY_CONFIG));
  DWORD needed = 0;
  QueryServiceConfigW(service.Get(), nullptr, 0, &needed);
  if (!needed) return L"";
  auto buffer = std::make_unique<BYTE[]>(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.get());
  if (!QueryServiceConfigW(service.Get(), config, needed, &needed)) return L"";
  return config->lpBinaryPathName;
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removed first so that a service left behind by an earlier failed run cannot make creation
    // fail.
    RemoveService();
    // A folder with a blank in its name, as under "Program Files".
    ASSERT_TRUE(CopyFileW(test::HelperPath(L"system_test_service.exe").c_str(), program_.c_str(), FALSE));
  }
  void TearDown() override { RemoveService(); }
  test::TempFolder dir_{L"omk repair service"};
  // Declared after dir_, so the folder exists when this path is formed.
  std::wstring program_ = dir_ / L"system_test_service.exe";
};

TEST_F(ServicesTest, CreatesStartsReconfiguresAndStopsAService) {
  EXPECT_FALSE(ServiceExists(kService));
  // For a missing service, both the state and the start type read as 0, and starting it fails.
  EXPECT_EQ(ServiceState(kService), 0);
  EXPECT_EQ(ServiceStartType(kService), 0);
  EXPECT_FALSE(ControlServiceAndWait(kService, ServiceAction::Start, 1000));

  ASSERT_TRUE(CreateServiceEntry(program_, kService, L"Orvel repair test service", SERVICE_DEMAND_START));
  // A second create under the same name fails instead of changing the entry.
  EXPECT_FALSE(CreateServiceEntry(program_, kService, L"again", SERVICE_DEMAND_START));
  EXPECT_TRUE(ServiceExists(kService));
  EXPECT_EQ(RecordedBinaryPath(), L"\"" + program_ + L"\"");  // quoted: the path has a blank
  // ServiceImagePath gives the path without the quotes that were stored.
  EXPECT_EQ(ServiceImagePath(kService), program_);
  EXPECT_EQ(ServiceState(kService), SERVICE_STOPPED);
  EXPECT_EQ(ServiceStartType(kService), SERVICE_DEMAND_START);

  ASSERT_TRUE(ControlServiceAndWait(kService, ServiceAction::Start, 20000));
  EXPECT_EQ(ServiceState(kService), SERVICE_RUNNING);

  // The start type is passed as a plain number: 4 gives SERVICE_DISABLED and 3 gives
  // SERVICE_DEMAND_START, as the checks after each call show. An unknown service name gives false.
  EXPECT_TRUE(SetServiceStartType(kService, 4, L"Checks nothing at all"));
  EXPECT_EQ(ServiceStartType(kService), SERVICE_DISABLED);
  EXPECT_EQ(ServiceDescription(kService), L"Checks nothing at all");
  EXPECT_TRUE(SetServiceAutoStart(kService, L""));  // keeps the description
  EXPECT_EQ(ServiceStartType(kService), SERVICE_AUTO_START);
  EXPECT_EQ(ServiceDescription(kService), L"Checks nothing at all");
  EXPECT_TRUE(SetServiceStartType(kService, 3, L"Manual now"));
  EXPECT_EQ(ServiceStartType(kService), SERVICE_DEMAND_START);
  EXPECT_FALSE(SetServiceStartType(L"OrvelNoSuchService", 3, L"x"));

  std::vector<TServiceInfo> services;
  ASSERT_TRUE(ListServices(services));
  const TServiceInfo* ours = nullptr;
  // Picks the test service out of the full list by its name.
  for (const auto& s : services)
    if (s.ServiceName == kService) ours = &s;
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->DisplayName, L"Orvel repair test service");
  EXPECT_EQ(ours->Description, L"Manual now");
  EXPECT_EQ(ours->ImagePath, program_);
  // The company name and file version come from the version information of the program at the
  // image path.
  EXPECT_EQ(ours->CompanyName, L"Elsewhere Tools Ltd");
  EXPECT_EQ(ours->FileVersion, L"2.5.0.7");
  EXPECT_EQ(ours->State, SERVICE_RUNNING);
  EXPECT_EQ(ours->StartType, SERVICE_DEMAND_START);
  EXPECT_GT(services.size(), 1u);  // Wine's own services are listed too

  // A service slow to stop: the wait ends at the limit, and the answer is
  // still true.
  ASSERT_TRUE(test::WriteTextFile(dir_ / L"hold-stop", "x"));
  // With hold-stop present, the service is still stop-pending after the 1000 ms limit. Only after
  // release-stop is written does it reach the stopped state.
  ASSERT_TRUE(ControlServiceAndWait(kService, ServiceAction::Stop, 1000));
  EXPECT_EQ(ServiceState(kService), SERVICE_STOP_PENDING);
  ASSERT_TRUE(test::WriteTextFile(dir_ / L"release-stop", "x"));
  ASSERT_TRUE(ControlServiceAndWait(kService, ServiceAction::Stop, 20000));
  EXPECT_EQ(ServiceState(kService), SERVICE_STOPPED);
  // Stopping a stopped service asks nothing and succeeds.
  EXPECT_TRUE(ControlServiceAndWait(kService, ServiceAction::Stop, 1000));
}

TEST(IsMicrosoftFile, JudgesFilesByTheirVersionInformation) {
  EXPECT_FALSE(IsMicrosoftFile(test::HelperPath(L"system_test_service.exe")));  // another company
  EXPECT_TRUE(IsMicrosoftFile(test::HelperPath(L"system_maker_stub.exe")));     // names the maker of Windows
  EXPECT_TRUE(IsMicrosoftFile(test::HelperPath(L"system_probe.exe")));          // no version information
  EXPECT_TRUE(IsMicrosoftFile(L"C:\\no\\such\\file.exe"));                       // missing
  test::TempFolder dir(L"omk_repair_svchost");
  // A copy of the foreign test service under a name like the service host's. The name alone makes
  // it count.
  ASSERT_TRUE(CopyFileW(test::HelperPath(L"system_test_service.exe").c_str(), (dir / L"svchost_like.exe").c_str(),
                        FALSE));
  EXPECT_TRUE(IsMicrosoftFile(dir / L"svchost_like.exe"));  // the service host's name
}

TEST(ReadFileVersionInfo, ReadsTextsFixedPartAndAnExtraField) {
  TFileInfo info;
  // The third argument names one more string field, which is read into Other.
  ASSERT_TRUE(ReadFileVersionInfo(test::HelperPath(L"system_test_service.exe"), info, L"SpecialBuild"));
  EXPECT_EQ(info.CompanyName, L"Elsewhere Tools Ltd");
  EXPECT_EQ(info.FileDescription, L"Test service");
  EXPECT_EQ(info.ProductName, L"Elsewhere Service");
  EXPECT_EQ(info.Other, L"nightly-42");
  EXPECT_EQ(info.Signature, 0xFEEF04BDu);
  EXPECT_EQ(info.FileVersionMS, 0x00020005u);
  EXPECT_EQ(info.FileVersionLS, 0x00000007u);
  TFileInfo codePage1252;
  ASSERT_TRUE(ReadFileVersionInfo(test::HelperPath(L"system_maker_stub.exe"), codePage1252));
  EXPECT_EQ(codePage1252.CompanyName, L"Microsoft Corporation");

  // On failure the output is left as it was, which the field set beforehand shows.
  TFileInfo untouched;
  untouched.CompanyName = L"keep";
  EXPECT_FALSE(ReadFileVersionInfo(test::HelperPath(L"system_probe.exe"), untouched));
  EXPECT_EQ(untouched.CompanyName, L"keep");

  VS_FIXEDFILEINFO fixed{};
  ASSERT_TRUE(ReadFixedFileInfo(test::HelperPath(L"system_maker_stub.exe"), fixed));
  // Only the high word of each of the two version parts is checked.
  EXPECT_EQ(HIWORD(fixed.dwFileVersionMS), 10u);
  EXPECT_EQ(HIWORD(fixed.dwFileVersionLS), 19041u);
  EXPECT_FALSE(ReadFixedFileInfo(L"C:\\no\\such\\file.dll", fixed));
}

}  // namespace
}  // namespace omk
