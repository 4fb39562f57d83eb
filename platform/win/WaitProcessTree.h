#pragma once
// Runs one command line at a time and waits for it and every process it
// starts, directly or indirectly (a job object holds them all).
#include <string>

namespace omk {

class TwaitProcessTree {
 public:
  // Runs commandLine and returns when it and all its descendants have ended.
  // False when it could not be started; true when it ran, also when it could
  // not be put in a job (then it is not waited for).
  bool RunAndWaitTree(const std::wstring& commandLine);
  // The last command line given to RunAndWaitTree.
  const std::wstring& CommandLine() const { return commandLine_; }

 private:
  std::wstring commandLine_;
};

}  // namespace omk
