#pragma once
// Conversions between UTF-8 bytes, UTF-16 bytes and std::wstring. wchar_t is
// 16 bits on Windows (UTF-16) and 32 bits on Linux (UTF-32); both are handled,
// so the same code is tested natively. Malformed input never fails: each bad
// sequence becomes U+FFFD, as Windows' own converters do.
#include <string>
#include <string_view>

namespace omk {

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view bytes);

// UTF-16 code units stored as bytes, little- or big-endian; an odd last byte
// becomes U+FFFD.
std::wstring Utf16BytesToWide(std::string_view bytes, bool bigEndian);
// Text as UTF-16 little-endian bytes (no byte-order mark).
std::string WideToUtf16LeBytes(std::wstring_view text);

enum class TextBom { None, Utf8, Utf16Le, Utf16Be };

// The byte-order mark at the start of bytes, and its length in bytes.
TextBom DetectBom(std::string_view bytes, size_t* bomLength = nullptr);

// Decodes bytes that begin with a byte-order mark (UTF-8, UTF-16 LE or BE),
// without the mark. Returns false, leaving text unchanged, when there is none:
// the caller then decides the code page (on Windows the ANSI code page).
bool DecodeBomText(std::string_view bytes, std::wstring& text);

}  // namespace omk
