#pragma once
// One notice at a time: the first start of the notifier holds a named mutex
// for as long as it runs and shows the window; a later start hands its
// position to the window shown (kTipflareClass) and ends.
#include <windows.h>

#include "platform/win/Handles.h"

namespace omk {

class SingleNotice {
 public:
  SingleNotice();
  ~SingleNotice();
  SingleNotice(const SingleNotice&) = delete;
  SingleNotice& operator=(const SingleNotice&) = delete;

  // True when this process is to show the notice (it holds the mutex now);
  // false once the window shown took position, or when neither happened
  // within timeout_ms.
  bool TakeOrHandOver(long long position, DWORD timeout_ms);

 private:
  UniqueHandle mutex_;
  bool owned_ = false;
};

}  // namespace omk
