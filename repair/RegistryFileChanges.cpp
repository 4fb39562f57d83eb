/*
 * Turns the text of a registry file into a list of steps, then journals the prior state of each
 * place those steps touch. ReadRegistryFile reads line by line: the header must come first, a key
 * line sets the key that later value lines write to, and a removal line is a step of its own that
 * leaves no current key. JournalRegistryFile reads the whole file before it records anything, so
 * an unreadable file records nothing, and it stops at the first entry that cannot be recorded.
 */
#include "repair/RegistryFileChanges.h"

#include "platform/TextCodec.h"
#include "platform/win/Registry.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

// Dropping a trailing '\r' lets lines that end in CRLF, which are split only at '\n', compare
// equal to the header and end in ']' as expected.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

HKEY RootNamed(std::string_view name) {
  if (name == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
  if (name == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
  if (name == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
  if (name == "HKEY_USERS") return HKEY_USERS;
  return nullptr;
}

// A quoted string at the start of text with \\ and \" inside; the rest of
// text after the closing quote goes to rest. nullopt when there is none.
std::optional<std::string> QuotedAtStart(std::string_view text, std::string_view* rest) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      *rest = text.substr(i + 1);
      return out;
    }
    if (c == '\\') {
      // A backslash must be followed by another backslash or a quote, and only that next character
      // is kept: "a\"b" gives a"b. Any other escape fails, and so does text with no closing quote.
      if (++i == text.size() || (text[i] != '\\' && text[i] != '"')) return std::nullopt;
    }
    out += text[i];
  }
  return std::nullopt;
}

// "[HKEY_...\path]" or "[-HKEY_...\path]" into step; false when malformed.
bool ReadKeyLine(std::string_view line, RegistryFileStep& step) {
  // The caller has already checked that the line starts with '[' and ends with ']'.
  line.remove_prefix(1);
  line.remove_suffix(1);
  step = RegistryFileStep{};
  if (!line.empty() && line.front() == '-') {
    step.RemoveKey = true;
    line.remove_prefix(1);
  }
  const size_t slash = line.find('\\');
  // "[HKEY_CURRENT_USER\Software\X]" gives HKCU and Software\X. A line with no backslash, or one
  // that ends at its first backslash, is rejected.
  if (slash == std::string_view::npos || slash + 1 == line.size()) return false;
  step.Root = RootNamed(line.substr(0, slash));
  step.Path = Utf8ToWide(std::string(line.substr(slash + 1)));
  return step.Root != nullptr && !step.Path.empty();
}

// '@="text"' or '"name"="text"' under key into step; false when malformed.
bool ReadValueLine(std::string_view line, const RegistryFileStep& key, RegistryFileStep& step) {
  step = RegistryFileStep{};
  step.Root = key.Root;
  step.Path = key.Path;
  std::string_view rest;
  if (line.front() == '@') {
    rest = line.substr(1);
  } else {
    const std::optional<std::string> name = QuotedAtStart(line, &rest);
    if (!name || name->empty()) return false;
    step.Name = Utf8ToWide(*name);
  }
  if (rest.empty() || rest.front() != '=') return false;
  std::string_view after;
  const std::optional<std::string> text = QuotedAtStart(rest.substr(1), &after);
  // Only blanks may follow the closing quote. Values such as dword: or hex: fail earlier, because
  // the text after '=' does not begin with a quote.
  if (!text || !Trimmed(after).empty()) return false;
  step.Text = Utf8ToWide(*text);
  return true;
}

}  // namespace

std::optional<std::vector<RegistryFileStep>> ReadRegistryFile(std::string_view text) {
  std::vector<RegistryFileStep> steps;
  std::optional<RegistryFileStep> key;  // the key values go to; none after a removal
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may have no newline; it is still read, and then the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (first) {
      // The header has to be the very first line; even a blank line before it makes the file
      // unreadable.
      if (line != "Windows Registry Editor Version 5.00" && line != "REGEDIT4") return std::nullopt;
      first = false;
      continue;
    }
    if (line.empty() || line.front() == ';') continue;
    RegistryFileStep step;
    if (line.front() == '[' && line.back() == ']') {
      if (!ReadKeyLine(line, step)) return std::nullopt;
      if (step.RemoveKey) {
        // Clearing the key makes any value line that follows "[-...]" without a new key line fail
        // the whole file.
        key.reset();
        steps.push_back(step);
      } else {
        key = step;
      }
    } else if (!key || !ReadValueLine(line, *key, step)) {
      return std::nullopt;
    } else {
      steps.push_back(step);
    }
  }
  // Empty text never reaches the header check, so it is unreadable too.
  if (first) return std::nullopt;
  return steps;
}

bool JournalRegistryFile(std::string_view text) {
  const std::optional<std::vector<RegistryFileStep>> steps = ReadRegistryFile(text);
  if (!steps) return false;
  for (const RegistryFileStep& step : *steps) {
    // The registry view is chosen separately for each step's path.
    const REGSAM view = RegistryViewFor(step.Path);
    bool effect = false;
    const bool recorded = step.RemoveKey ? JournalKeyRemoval(step.Root, step.Path, view, &effect)
                                         : JournalValueChange(step.Root, step.Path, view, step.Name,
                                                              StringData(step.Text), &effect);
    if (!recorded) return false;
  }
  return true;
}

}  // namespace omk
