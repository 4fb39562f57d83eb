#pragma once
// The output of a command-line run of the window program: its standard
// output and error when the caller redirected them (written as UTF-8),
// otherwise the console of the process that started it (attached, never a
// new one). Without either, text goes nowhere.
#include <windows.h>

#include <string>

namespace omk {

class ConsoleOutput {
 public:
  ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  void Out(const std::wstring& text) { Write(out_, text); }
  void Error(const std::wstring& text) { Write(error_, text); }

 private:
  struct Stream {
    HANDLE Handle = nullptr;
    bool IsConsole = false;
  };
  static void Write(const Stream& stream, const std::wstring& text);
  static Stream StandardStream(DWORD which);

  Stream out_, error_;
};

}  // namespace omk
