/*
 * Formats diagnostic lines and hands them to one process-wide sink, set by SetDiagnosticSink.
 * LogDiagnostic masks values that look secret, turns line breaks into blanks and calls the sink
 * under g_sinkMutex, swallowing any exception. LogCaughtException rethrows the current exception
 * to describe it and logs through the same path. MaskSecrets walks the text word by word and
 * replaces the value after a listed name with ***.
 */
#include "platform/DiagnosticLog.h"

#include <exception>
#include <mutex>

#include "platform/TextCase.h"

namespace omk {
namespace {

// Guards g_sink both while it is set and while it is called; the sink runs with the lock held, so
// it must not log in turn.
std::mutex g_sinkMutex;
DiagnosticSink g_sink;

// Names are matched as whole words, ignoring case.
const std::wstring_view kSecretNames[] = {L"password", L"pass", L"token", L"key", L"accesskey", L"usertoken"};

// ASCII letters, digits and the underscore only.
bool IsNameChar(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'; }

bool IsSecretName(std::wstring_view name) {
  for (auto secret : kSecretNames)
    if (EqualsNoCase(name, secret)) return true;
  return false;
}

// Where the value after a name at [begin, end) starts, or npos when no "="
// or ":" (with optional quotes and blanks) follows it.
size_t ValueStart(std::wstring_view text, size_t end) {
  size_t i = end;
  // Accepts both quoted names, as in "token": "abc", and token=abc.
  if (i < text.size() && text[i] == L'"') ++i;
  while (i < text.size() && text[i] == L' ') ++i;
  if (i >= text.size() || (text[i] != L'=' && text[i] != L':')) return std::wstring_view::npos;
  ++i;
  while (i < text.size() && text[i] == L' ') ++i;
  if (i < text.size() && text[i] == L'"') ++i;
  return i;
}

size_t ValueEnd(std::wstring_view text, size_t start) {
  size_t i = start;
  // A value ends at the separators of query strings, quoted values, lists and braces.
  while (i < text.size() && text[i] != L'&' && text[i] != L'"' && text[i] != L',' && text[i] != L' ' &&
         text[i] != L';' && text[i] != L'\r' && text[i] != L'\n' && text[i] != L'}')
    ++i;
  return i;
}

std::wstring Widen(const char* text) {
  std::wstring out;
  // Each byte is widened as it stands; a null pointer gives empty text.
  for (const char* p = text; p && *p; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

void SetDiagnosticSink(DiagnosticSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

std::wstring MaskSecrets(std::wstring_view text) {
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    // Names are taken only at the start of a word, so "mykey" is copied unmasked.
    if (!IsNameChar(text[i]) || (i > 0 && IsNameChar(text[i - 1]))) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    out.append(text.substr(i, end - i));
    const size_t value = IsSecretName(text.substr(i, end - i)) ? ValueStart(text, end) : std::wstring_view::npos;
    if (value == std::wstring_view::npos) {
      i = end;
      continue;
    }
    // Keeps the separator text; for example, "token=abc&x=1" becomes "token=***&x=1", since the
    // value stops at '&'.
    out.append(text.substr(end, value - end));
    const size_t valueEnd = ValueEnd(text, value);
    // An empty value stays empty, so "key=" is copied unchanged.
    if (valueEnd > value) out += L"***";
    // Resumes after the value; a closing quote is then copied as ordinary text.
    i = valueEnd;
  }
  return out;
}

void LogDiagnostic(std::wstring_view where, std::wstring_view cause) noexcept {
  try {
    std::wstring line = MaskSecrets(where) + L": " + MaskSecrets(cause);
    // Line breaks become blanks, so each call yields a single line.
    for (auto& c : line)
      if (c == L'\r' || c == L'\n') c = L' ';
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) g_sink(line);
  } catch (...) {
    // A log that cannot take a line loses it; the program goes on.
  }
}

void LogCaughtException(std::wstring_view where) noexcept {
  std::wstring cause;
  try {
    // Valid only inside a catch block; the rethrow lets std::exception be told apart from other
    // thrown types.
    throw;
  } catch (const std::exception& e) {
    try {
      // The inner try keeps a failing allocation from escaping this noexcept function; cause then
      // stays empty.
      cause = L"exception: " + Widen(e.what());
    } catch (...) {
    }
  } catch (...) {
    cause = L"unknown exception";
  }
  LogDiagnostic(where, cause);
}

}  // namespace omk
