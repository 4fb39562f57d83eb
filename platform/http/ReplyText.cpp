/*
 * Decodes reply bodies into wide text in one of three ways: the ANSI code page up to the first
 * zero byte, UTF-8 without a leading byte-order mark, or strict UTF-8 that falls back to ANSI when
 * it yields nothing readable.
 */
#include "platform/http/ReplyText.h"

#include <windows.h>

#include <algorithm>

#include "platform/TextCodec.h"

namespace omk {

namespace {

// Empty when the bytes do not decode (with MB_ERR_INVALID_CHARS: invalid input).
std::wstring Decode(UINT codePage, DWORD flags, std::string_view bytes) {
  // MultiByteToWideChar takes an int length, so more than 0x7FFFFFFF bytes give empty text, as
  // does no input.
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), length) != length) return {};
  return text;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

bool OnlyBlanksAndControls(const std::wstring& text) {
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c <= L' '; });
}

}  // namespace

std::wstring AnsiReplyText(std::string_view bytes) {
  return Decode(CP_ACP, 0, bytes.substr(0, bytes.find('\0')));
}

std::wstring Utf8ReplyText(std::string_view bytes) {
  return Utf8ToWide(WithoutByteOrderMark(bytes));
}

std::wstring Utf8OrAnsiReplyText(std::string_view bytes) {
  std::wstring text = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, WithoutByteOrderMark(bytes));
  // Invalid UTF-8 gives empty text, and all_of holds on empty text. The original bytes then go to
  // AnsiReplyText, byte-order mark included.
  if (OnlyBlanksAndControls(text)) return AnsiReplyText(bytes);
  return text;
}

}  // namespace omk
