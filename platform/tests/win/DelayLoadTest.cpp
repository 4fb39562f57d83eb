// The libraries a program loads when first used: not loaded at the start,
// loaded by the first call, which then behaves as a direct call (result and
// last error); a library or function that cannot be found makes the call
// answer 0 with the reason as last error, and leaves the stack as it was.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <wininet.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int __stdcall OmkNoSuchFunction(int, int);
extern "C" int __stdcall OmkNotInKernel32(int, int, int);
// The slot the stub of InitCommonControlsEx jumps through.
extern "C" void* omk_init_common_controls_slot asm("__imp__InitCommonControlsEx@4");

namespace {

bool Loaded(const wchar_t* dll) { return GetModuleHandleW(dll) != nullptr; }

TEST(DelayLoad, ALibraryIsLoadedByItsFirstCallOnly) {
  for (const wchar_t* dll : {L"wininet.dll", L"ws2_32.dll", L"crypt32.dll", L"setupapi.dll", L"comdlg32.dll",
                             L"oleacc.dll", L"comctl32.dll"})
    EXPECT_FALSE(Loaded(dll)) << dll << " was loaded at the start";

  HINTERNET session = InternetOpenW(L"omk delay test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  EXPECT_NE(session, nullptr);
  EXPECT_TRUE(Loaded(L"wininet.dll"));
  EXPECT_TRUE(InternetCloseHandle(session));

  // The first call sees the last error its caller set, as a direct call does.
  SetLastError(12345);
  EXPECT_EQ(WSAGetLastError(), 12345);
  EXPECT_TRUE(Loaded(L"ws2_32.dll"));

  // A call with arguments and results through the stub, twice: once through
  // the resolver, once straight.
  for (int round = 0; round < 2; ++round) {
    BYTE secret[] = "not kept in the clear";
    DATA_BLOB in{sizeof(secret), secret}, out{}, back{};
    ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));
    ASSERT_TRUE(CryptUnprotectData(&out, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &back));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.pbData), back.cbData),
              std::string(reinterpret_cast<char*>(secret), sizeof(secret)));
    LocalFree(out.pbData);
    LocalFree(back.pbData);
  }
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

// A program whose manifest asks for the common controls of version 6 gets
// them, not the system folder's older ones, as when linked at its start.
TEST(DelayLoad, TheCommonControlsAreThoseTheManifestNames) {
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring manifest = std::wstring(temp) + L"omk-delay-common-controls.manifest";
  std::ofstream(manifest.c_str()) << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <dependency><dependentAssembly>
    <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                      processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
  </dependentAssembly></dependency>
</assembly>
)";
  ACTCTXW context{};
  context.cbSize = sizeof(context);
  context.lpSource = manifest.c_str();
  HANDLE actctx = CreateActCtxW(&context);
  ASSERT_NE(actctx, INVALID_HANDLE_VALUE);
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(actctx, &cookie));

  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  HMODULE used = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 static_cast<LPCWSTR>(omk_init_common_controls_slot), &used));
  wchar_t system[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring path = ModulePath(used);
  EXPECT_NE(CompareStringOrdinal(path.c_str(), -1, (std::wstring(system) + L"\\comctl32.dll").c_str(), -1, TRUE),
            CSTR_EQUAL)
      << path;
  ASSERT_GT(path.size(), 13u);
  EXPECT_EQ(path.substr(path.size() - 13), L"\\comctl32.dll") << path;

  DeactivateActCtx(0, cookie);
  ReleaseActCtx(actctx);
  DeleteFileW(manifest.c_str());
}

uintptr_t StackPointer() {
  uintptr_t sp = 0;
  asm volatile("movl %%esp, %0" : "=r"(sp));
  return sp;
}

TEST(DelayLoad, WhatCannotBeFoundAnswersZeroWithTheReason) {
  struct Case {
    const char* what;
    int (*call)();
    DWORD error;
  } cases[] = {
      {"a missing library", [] { return OmkNoSuchFunction(1, 2); }, ERROR_MOD_NOT_FOUND},
      {"a missing function", [] { return OmkNotInKernel32(1, 2, 3); }, ERROR_PROC_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Twice: a failed call leaves nothing behind.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << c.what << ", call " << round + 1);
      SetLastError(0);
      const uintptr_t before = StackPointer();
      EXPECT_EQ(c.call(), 0);
      EXPECT_EQ(StackPointer(), before) << "the arguments were not removed as the caller expects";
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

}  // namespace
