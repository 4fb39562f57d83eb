#pragma once
// The single-instance block of Aidmate: a named 8-byte block of shared
// memory backed by the page file whose first slot holds the application
// window of the first instance (0 while none), the second slot reserved.
#include <windows.h>

#include <cstdint>

#include "platform/win/Handles.h"

namespace omk {

constexpr wchar_t kRunOnceBlockName[] = L"{C5B1F169-46EA-4A5D-8355-B5C7D2FFF9B2}";

class TRunOnce {
 public:
  // Opens the block by name, or creates it with both slots 0. The block
  // counts as absent when it cannot be opened, created or mapped.
  explicit TRunOnce(const wchar_t* name = kRunOnceBlockName);
  ~TRunOnce();
  TRunOnce(const TRunOnce&) = delete;
  TRunOnce& operator=(const TRunOnce&) = delete;

  bool Present() const { return slots_ != nullptr; }
  // Whether this is the first instance: the block is absent, or its first
  // slot is 0 (window is then stored there). Else the stored window is sent
  // the system command to restore itself and the answer is false.
  bool IsFirstInstance(HWND window);
  // The window stored in the first slot (null when none or absent).
  HWND StoredWindow() const;

 private:
  UniqueHandle mapping_;
  volatile uint32_t* slots_ = nullptr;
};

// Brings window to the front as the user would: the calling thread's input
// joins the foreground window's thread for the moment, so that the system
// lets it take the foreground.
void BringToForeground(HWND window);

}  // namespace omk
