/*
 * Puts change entries and run titles into the active language, DescribeChange looking its words up
 * in Changes and titles keying PCIssues.
 */
#include "shell/win/ChangeSentence.h"

#include "repair/ChangeWords.h"
#include "shell/win/Language.h"

namespace omk {

std::wstring ChangeSentence(const ChangeEntry& entry) {
  return DescribeChange(entry, [](const wchar_t* key, const wchar_t* def) { return Translate(L"Changes", key, def); });
}

std::wstring RunTitleText(const ChangeRun& run) { return Translate(L"PCIssues", run.Title, run.Title); }

}  // namespace omk
