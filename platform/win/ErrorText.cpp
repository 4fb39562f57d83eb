/*
 * FormatMessageW allocates the text itself, the LocalMemory holder frees it, and trailing line
 * breaks and spaces are trimmed, so "Access is denied.\r\n" becomes "Access is denied.".
 */
#include "platform/win/ErrorText.h"

#include "platform/win/Handles.h"

namespace omk {

std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  // Language 0 lets the system pick its usual language order.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  UniqueLocalMemory holder(text);
  std::wstring message = length ? std::wstring(text, length) : L"Error " + std::to_wstring(error);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return message;
}

}  // namespace omk
