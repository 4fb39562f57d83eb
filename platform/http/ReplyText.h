#pragma once
// Reply bodies as text, the way each caller reads its replies:
//
//   update and news documents, advertisement definition,
//   Aidmate's message query ............................ AnsiReplyText
//   forum replies, assistance sign-in and sign-up ...... Utf8ReplyText
//   the main program's message query ................... Utf8OrAnsiReplyText
//   advertisement pictures ............................. the bytes themselves
#include <string>
#include <string_view>

namespace omk {

// The bytes up to the first zero byte, decoded from the system ANSI code page.
std::wstring AnsiReplyText(std::string_view bytes);

// The bytes decoded as UTF-8; an invalid sequence becomes U+FFFD, and a leading
// byte-order mark is dropped (it is not part of the JSON text that follows).
std::wstring Utf8ReplyText(std::string_view bytes);

// The bytes decoded as UTF-8 (a leading byte-order mark dropped); when that gives nothing but blanks and control
// characters (or the bytes are not valid UTF-8), AnsiReplyText instead.
std::wstring Utf8OrAnsiReplyText(std::string_view bytes);

}  // namespace omk
