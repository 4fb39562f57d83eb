#pragma once
// Running a console tool that nobody can answer. Its standard input and
// output are the null device, so a question it asks on them reads the end of
// input; a tool that waits anyway (one that reads its hidden console directly)
// is ended, with every process it started, once its time limit has passed.
#include <windows.h>

#include <string>

namespace omk {

struct ConsoleToolRun {
  bool Started = false;
  bool TimedOut = false;  // the limit passed: the tool and its children were ended
  DWORD ExitCode = 0;     // when it started and did not time out
  bool Finished() const { return Started && !TimedOut; }
};

// Runs commandLine (at most 512 characters, searched as CreateProcess does)
// in a new hidden console and waits at most limitMs for it, answering sent
// messages and painting the calling thread's windows meanwhile. A longer
// command line, or one that cannot start, gives Started false.
ConsoleToolRun RunConsoleTool(const std::wstring& commandLine, DWORD limitMs);

}  // namespace omk
