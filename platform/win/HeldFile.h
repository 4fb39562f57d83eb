#pragma once
// A file that this program writes and then hands to a system tool (a batch
// file run by the command processor, a registry file imported by the registry
// editor). It is created new, never opened when something already lies at
// its path, checked after writing, and then stays open without write or
// delete sharing until the object ends, so that no other process can change
// or swap it between writing and running.
#include <windows.h>

#include <string>

#include "platform/win/Handles.h"

namespace omk {

class HeldFile {
 public:
  // Creates path anew and writes bytes; Held() tells whether that all worked.
  HeldFile(const std::wstring& path, const std::string& bytes);
  bool Held() const { return held_; }

 private:
  UniqueHandle file_;
  bool held_ = false;
};

// Deletes a file when it is there; true when nothing is left at path.
bool RemoveStaleFile(const std::wstring& path);

}  // namespace omk
