// The staged program folder: each program carries the product version, its
// description, an icon and its manifest, and the windowed programs start and
// show their main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Handles.h"
#include "product_version.h"

namespace omk {
namespace {

// Turns the Linux staging directory into a path on drive Z:, which the test takes as the Linux
// root, by swapping slashes. For example, "/tmp/stage" plus "a.exe" gives "Z:\tmp\stage\a.exe".
std::wstring StagePath(const wchar_t* file) {
  std::string linux_path = OMK_STAGE_DIR_LINUX;
  std::wstring path = L"Z:";
  for (char c : linux_path) path += (c == '/') ? L'\\' : static_cast<wchar_t>(c);
  return path + L"\\" + file;
}

// Reads only the 040904b0 string block; a missing file, a missing resource or a missing key each
// return an empty string.
std::wstring VersionString(const std::wstring& file, const wchar_t* name) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return L"";
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return L"";
  std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return L"";
  // The value points into block, so it is copied into the returned string before block is freed.
  return static_cast<const wchar_t*>(value);
}

struct ProgramCase {
  const wchar_t* file;
  const wchar_t* description;
};

// Each staged program with the FileDescription it must carry.
const ProgramCase kPrograms[] = {
    {L"OrvelMendkit.exe", L"Orvel Mendkit"},
    {L"OrvelMendkitChcker.exe", L"Orvel Mendkit Service"},
    {L"Aidmate.exe", L"Mutual Assistance"},
};

TEST(ProgramFolder, EveryProgramCarriesVersionIconAndManifest) {
  for (const auto& program : kPrograms) {
    SCOPED_TRACE(testing::Message() << program.file);
    std::wstring path = StagePath(program.file);
    EXPECT_EQ(VersionString(path, L"FileDescription"), program.description);
    // The empty wide literal makes the adjacent version macro's literal wide, so it compares with
    // the wide result.
    EXPECT_EQ(VersionString(path, L"FileVersion"), L"" OMK_VERSION_DOTTED);

    // Loading as a data file lets the resources be read without running any of the program's code.
    UniqueModule module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module.Valid());
    EXPECT_NE(FindResourceW(module.Get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    HRSRC manifest = FindResourceW(module.Get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(module.Get(), manifest)));
    // The resource is not null-terminated, so its length comes from SizeofResource.
    std::string xml(text, SizeofResource(module.Get(), manifest));
    // The manifest must ask for no elevation, depend on the common controls and declare
    // per-monitor DPI awareness.
    EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(xml.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(xml.find("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"), std::string::npos);  // Windows 10
  }
}

// Starts a program and waits for a top-level window of the class to appear.
HWND WaitForWindow(const wchar_t* window_class, HANDLE process) {
  // Polls every 50 ms up to 300 times, about 15 seconds. It gives up early when the process exits,
  // because its window can then never appear.
  for (int i = 0; i < 300; ++i) {
    if (HWND hwnd = FindWindowW(window_class, nullptr)) return hwnd;
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

UniqueHandle Launch(const std::wstring& path) {
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  // The command line repeats the quoted path so that the program's first argument survives spaces.
  std::wstring command = L"\"" + path + L"\"";
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return UniqueHandle();
  }
  // Only the process handle is kept; the thread handle is closed at once.
  CloseHandle(pi.hThread);
  return UniqueHandle(pi.hProcess);
}

TEST(ProgramFolder, AssistanceClientShowsItsMainWindow) {
  UniqueHandle process = Launch(StagePath(L"Aidmate.exe"));
  ASSERT_TRUE(process.Valid());
  HWND hwnd = WaitForWindow(L"TfrmOrvelAidmateMain", process.Get());
  ASSERT_NE(hwnd, nullptr);
  // Posts WM_CLOSE to ask the window to close, then expects the process to exit within 20 seconds.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace omk
