/*
 * Splits a command line in two stages. ReadProgramName takes the first word with no escape
 * handling. SplitCommandLine's loop then reads the remaining words, tracking a quoted flag and
 * counting backslash runs to decide whether they escape a quote. The program name always comes
 * first, empty when the line is empty.
 */
#include "platform/CommandLineWords.h"

namespace omk {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The program name: no escapes, as the system itself reads it.
size_t ReadProgramName(std::wstring_view line, std::wstring* word) {
  size_t i = 0;
  if (!line.empty() && line[0] == L'"') {
    size_t end = line.find(L'"', 1);
    // With no closing quote, the rest of the line is the name.
    if (end == std::wstring_view::npos) end = line.size();
    *word = std::wstring(line.substr(1, end - 1));
    // Steps past the closing quote.
    return end < line.size() ? end + 1 : end;
  }
  while (i < line.size() && !IsBlank(line[i])) ++i;
  *word = std::wstring(line.substr(0, i));
  return i;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> words;
  std::wstring word;
  size_t i = ReadProgramName(line, &word);
  words.push_back(word);
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    word.clear();
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == L'\\') {
        size_t slashes = 0;
        while (i < line.size() && line[i] == L'\\') ++slashes, ++i;
        if (i < line.size() && line[i] == L'"') {
          word.append(slashes / 2, L'\\');
          if (slashes % 2) {
            word += L'"';
            ++i;
          }
        } else {
          word.append(slashes, L'\\');
        }
      } else if (line[i] == L'"') {
        ++i;
        // Inside a quoted part, two quotes give one literal quote, and the toggle below then ends
        // the quoted part.
        if (quoted && i < line.size() && line[i] == L'"') {
          word += L'"';
          ++i;
        }
        quoted = !quoted;
      } else {
        word += line[i++];
      }
    }
    // A word made only of a pair of quotes still yields an empty word.
    words.push_back(word);
  }
  return words;
}

}  // namespace omk
