#include "platform/RegexMatches.h"

#include <regex>
#include <string>

#include "platform/TextCase.h"
#include "platform/DiagnosticLog.h"

namespace omk {

namespace {

// The standard matcher folds case through the C locale, which knows only
// ASCII; folding pattern and text alike first makes "é" match "É" too. An
// escaped letter keeps its case: \D is not \d.
std::wstring FoldPattern(std::wstring_view pattern) {
  std::wstring out(pattern);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == L'\\') {
      ++i;
      continue;
    }
    out[i] = FoldChar(out[i]);
  }
  return out;
}

}  // namespace

bool RegexMatches(std::wstring_view pattern, std::wstring_view text) {
  if (text.size() > kRegexMaxTextLength) return false;
  try {
    std::wstring folded = FoldPattern(pattern);
    std::wstring subject = FoldCase(text);
    std::wregex re(folded, std::regex::ECMAScript | std::regex::icase);
    return std::regex_search(subject, re);
  } catch (...) {
    // std::regex_error for an invalid pattern or one too complex to run.
    LogCaughtException(L"pattern match");
    return false;
  }
}

}  // namespace omk
