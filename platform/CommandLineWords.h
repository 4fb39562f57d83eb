#pragma once
// A Windows command line split into its words the way the shell's
// CommandLineToArgvW splits it, without loading the shell's library: programs
// that only need their own arguments (the reply-check service above all)
// start and stay smaller without it.
#include <string>
#include <string_view>
#include <vector>

namespace omk {

// The program name first: up to the next quote when the line starts with one,
// else up to the first blank or tab. Then words separated by blanks and tabs,
// where a quote starts or ends a quoted part (blanks inside belong to the
// word), 2n backslashes before a quote give n backslashes, 2n+1 give n and a
// literal quote, other backslashes stay, and two quotes inside a quoted part
// give one quote and end it.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

}  // namespace omk
