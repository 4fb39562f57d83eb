/*
 * Copies text to and reads text from the clipboard as CF_UNICODETEXT. Both functions open it
 * through a scope that retries briefly and closes it on every return path.
 */
#include "platform/win/Clipboard.h"

#include <cstring>

namespace omk {
namespace {

// Open while it lives; another program may hold the clipboard for a moment.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) {
    // Up to 10 tries 10 ms apart, about 100 ms in all, before giving up.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = OpenClipboard(owner) != FALSE;
      if (!open_) Sleep(10);
    }
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool Open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
  // Includes the terminating null, so "ab" needs 6 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(memory);
  OpenClipboardScope clipboard(owner);
  // On any failure the memory is still this program's and must be freed; after SetClipboardData
  // succeeds it must not be.
  if (!clipboard.Open() || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
    GlobalFree(memory);
    return false;
  }
  return true;  // the clipboard owns the memory now
}

std::wstring ClipboardText(HWND owner) {
  OpenClipboardScope clipboard(owner);
  if (!clipboard.Open()) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return {};
  // The length is capped by the block size, so data without a terminating null is not read past
  // its end.
  std::wstring copy(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
  GlobalUnlock(data);
  return copy;
}

}  // namespace omk
