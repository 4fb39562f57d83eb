#pragma once
// RAII holder for WinINet handles (sessions, connections, requests).
#include <windows.h>
#include <wininet.h>

#include "platform/win/Handles.h"

namespace omk {

struct InternetHandleTraits {
  static HINTERNET Invalid() { return nullptr; }
  static bool IsValid(HINTERNET h) { return h != nullptr; }
  static void Close(HINTERNET h) { InternetCloseHandle(h); }
};
using UniqueInternetHandle = UniqueResource<HINTERNET, InternetHandleTraits>;

}  // namespace omk
