#pragma once
#include <string_view>

namespace omk {

// Whether pattern (ECMAScript syntax) matches anywhere in text, ignoring
// letter case. An invalid pattern gives false. Safe to call from several
// threads at once: every call builds its own pattern object.
//
// The standard library's matcher needs stack and time that grow with the
// text (about 10,000 characters overflow a 1 MB thread stack, and a few
// thousand already take seconds), so texts longer than kRegexMaxTextLength
// count as no match rather than freezing or ending the program. The texts
// checked (e-mail addresses, names, registry values) are far shorter.
constexpr size_t kRegexMaxTextLength = 1024;
bool RegexMatches(std::wstring_view pattern, std::wstring_view text);

}  // namespace omk
