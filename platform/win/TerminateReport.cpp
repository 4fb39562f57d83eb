// Linked into every program of the Windows build (cmake/windows.cmake): a
// program that ends through std::terminate (an exception nothing caught, a
// joinable std::thread destroyed) says so on the debug output before the
// usual end (libstdc++'s message on standard error, then abort and exit
// code 3). That end leaves no crash report, and a service or a program
// started without standard handles has nowhere to print its message; the
// debug output reaches a debugger on Windows, and under Wine (debug channel
// "debugstr") the process's standard error on the Linux side, where the test
// runner looks for it.
#include <windows.h>

#include <cstdlib>
#include <exception>

namespace omk {
namespace {

std::terminate_handler g_previous = nullptr;

[[noreturn]] void ReportTerminate() noexcept {
  char line[MAX_PATH + 64] = {};
  DWORD length = GetModuleFileNameA(nullptr, line, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) length = 0;
  lstrcpyA(line + length, ": ended through std::terminate\n");
  OutputDebugStringA(line);
  if (g_previous) g_previous();
  std::abort();
}

const bool g_installed = [] {
  g_previous = std::set_terminate(ReportTerminate);
  return true;
}();

}  // namespace
}  // namespace omk
