#include "shell/win/ConsoleOutput.h"

#include "platform/TextCodec.h"

namespace omk {
namespace {

bool IsUsable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

}  // namespace

ConsoleOutput::Stream ConsoleOutput::StandardStream(DWORD which) {
  Stream stream;
  stream.Handle = GetStdHandle(which);
  if (!IsUsable(stream.Handle)) return {};
  DWORD mode = 0;
  stream.IsConsole = GetConsoleMode(stream.Handle, &mode) != FALSE;
  return stream;
}

ConsoleOutput::ConsoleOutput() {
  out_ = StandardStream(STD_OUTPUT_HANDLE);
  error_ = StandardStream(STD_ERROR_HANDLE);
  if (out_.Handle && error_.Handle) return;
  // A window program started from a console gets no standard handles: it
  // writes to the console of the process that started it.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // The console's own output object; kept open until the process ends.
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (!IsUsable(console)) return;
  if (!out_.Handle) out_ = {console, true};
  if (!error_.Handle) error_ = {console, true};
}

void ConsoleOutput::Write(const Stream& stream, const std::wstring& text) {
  if (!stream.Handle || text.empty()) return;
  DWORD written = 0;
  if (stream.IsConsole) {
    WriteConsoleW(stream.Handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = WideToUtf8(text);
  WriteFile(stream.Handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace omk
