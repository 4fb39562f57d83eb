/*
 * Converts between wide text, UTF-8 and UTF-16 bytes one char32_t code point at a time. A reader
 * (NextWide, or the byte loop of Utf8ToWide or Utf16BytesToWide) yields a code point, and a writer
 * emits it. AppendCodePoint and AppendUtf8 also turn surrogates and values past U+10FFFF into
 * U+FFFD. DetectBom and DecodeBomText choose the decoder from a leading byte-order mark.
 */
#include "platform/TextCodec.h"

namespace omk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Appends one code point as wchar_t units (a surrogate pair where wchar_t is 16 bits).
void AppendCodePoint(std::wstring& out, char32_t c) {
  // An unpaired surrogate from Utf16BytesToWide reaches this line and becomes U+FFFD.
  if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      // U+1F600 becomes 0xF600 after the subtraction, giving the pair D83D DE00.
      out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
      return;
    }
  }
  out.push_back(static_cast<wchar_t>(c));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one code point from wide text, joining surrogate pairs on 16-bit
// wchar_t; a lone surrogate gives U+FFFD.
char32_t NextWide(std::wstring_view text, size_t& i) {
  char32_t c = static_cast<char32_t>(text[i++]);
  if constexpr (sizeof(wchar_t) == 2) {
    // Masking keeps a signed 16-bit wchar_t from sign-extending into a value above 0xFFFF.
    c &= 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
      char32_t low = static_cast<char32_t>(text[i]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ++i;
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      }
    }
  }
  // A high surrogate at the end, or one without a low surrogate after it, lands here and becomes
  // U+FFFD.
  return IsSurrogate(c) ? kReplacement : c;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, NextWide(text, i));
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring out;
  // One wide unit per byte is enough, because no UTF-8 sequence decodes to more units than it has
  // bytes.
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    int extra;
    char32_t c;
    if (b < 0x80) {
      out.push_back(static_cast<wchar_t>(b));
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      c = b & 0x07;
    } else {
      AppendCodePoint(out, kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    int got = 0;
    for (; got < extra && j < bytes.size(); ++got, ++j) {
      unsigned char cont = static_cast<unsigned char>(bytes[j]);
      if ((cont & 0xC0) != 0x80) break;
      c = (c << 6) | (cont & 0x3F);
    }
    // A sequence cut short gives one U+FFFD and decoding resumes at the byte
    // that broke it; an overlong, surrogate or out-of-range one gives U+FFFD
    // for the lead byte, and its other bytes count as stray bytes.
    if (got != extra) {
      AppendCodePoint(out, kReplacement);
      i = j;
      continue;
    }
    // E0 80 80 decodes to 0, below 0x800, so it yields three U+FFFD: one for the lead byte and one
    // each for the two bytes re-read as strays.
    bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || IsSurrogate(c) || c > 0x10FFFF) {
      AppendCodePoint(out, kReplacement);
      ++i;
      continue;
    }
    AppendCodePoint(out, c);
    i = j;
  }
  return out;
}

std::wstring Utf16BytesToWide(std::string_view bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  auto unitAt = [&](size_t k) -> char32_t {
    unsigned char a = static_cast<unsigned char>(bytes[k]);
    unsigned char b = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
  };
  size_t units = bytes.size() / 2;
  for (size_t u = 0; u < units;) {
    char32_t c = unitAt(2 * u++);
    // A low surrogate without a high one before it goes straight to AppendCodePoint, which
    // replaces it.
    if (c >= 0xD800 && c <= 0xDBFF && u < units) {
      char32_t low = unitAt(2 * u);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ++u;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    AppendCodePoint(out, c);
  }
  if (bytes.size() % 2) AppendCodePoint(out, kReplacement);
  return out;
}

std::string WideToUtf16LeBytes(std::wstring_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  auto put = [&](char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
  };
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextWide(text, i);
    if (c >= 0x10000) {
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
  return out;
}

TextBom DetectBom(std::string_view bytes, size_t* bomLength) {
  TextBom bom = TextBom::None;
  size_t length = 0;
  // substr never throws here, because position 0 is always in range; shorter input simply fails
  // the comparison. Only these three marks are recognised.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bom = TextBom::Utf8;
    length = 3;
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    bom = TextBom::Utf16Le;
    length = 2;
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    bom = TextBom::Utf16Be;
    length = 2;
  }
  // The length is written even when no mark is found, as 0.
  if (bomLength) *bomLength = length;
  return bom;
}

bool DecodeBomText(std::string_view bytes, std::wstring& text) {
  size_t length = 0;
  switch (DetectBom(bytes, &length)) {
    case TextBom::Utf8:
      text = Utf8ToWide(bytes.substr(length));
      return true;
    case TextBom::Utf16Le:
      text = Utf16BytesToWide(bytes.substr(length), false);
      return true;
    case TextBom::Utf16Be:
      text = Utf16BytesToWide(bytes.substr(length), true);
      return true;
    case TextBom::None:
      break;
  }
  return false;
}

}  // namespace omk
