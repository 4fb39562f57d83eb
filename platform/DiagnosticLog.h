#pragma once
// The program's diagnostic log: one line for each thing that went wrong out
// of the user's sight (a caught exception, a failed repair step, a failed
// request), with where it happened and why. Support reads it; the user never
// sees it.
//
// Lines go to a sink that the program sets at start (a file written off the
// user-interface thread, DiagnosticLogFile.h); until then they are dropped.
// Never log a secret: passwords, tokens and keys stay out of every line, and
// the log masks the values of "pass", "password", "token" and "key" fields
// in addresses and form texts in case one slips through.
#include <functional>
#include <string>
#include <string_view>

namespace omk {

using DiagnosticSink = std::function<void(const std::wstring& line)>;

// Sets where lines go; an empty sink drops them. Not for use while other
// threads log.
void SetDiagnosticSink(DiagnosticSink sink);

// Logs "where: cause" (without time; the sink adds it). Safe from any thread,
// never throws.
void LogDiagnostic(std::wstring_view where, std::wstring_view cause) noexcept;

// For a catch block: logs where with what the exception being handled says.
void LogCaughtException(std::wstring_view where) noexcept;

// The text with the values of secret fields ("pass=", "password=",
// "token=", "key=", also as "name": "value" in JSON) replaced by "***".
std::wstring MaskSecrets(std::wstring_view text);

}  // namespace omk
