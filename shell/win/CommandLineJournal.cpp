/*
 * Turns journal runs and undo outcomes into the console text of the command line. A run is named
 * by its journal file's name, and FindRun looks a run up by that name. RunListLine and ChangeLines
 * format runs for listing and for /fix output. UndoReport sets the run's entries against the
 * outcome to show what was undone, what failed and what cannot be undone, pulling wording from the
 * "Changes" section of the active language.
 */
#include "shell/win/CommandLineJournal.h"

#include <algorithm>

#include "repair/ChangeWords.h"
#include "shell/win/ChangeSentence.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";

std::wstring Text(const wchar_t* key, const wchar_t* def) { return Translate(L"Changes", key, def); }

}  // namespace

// Both slash kinds count as separators, and ".txt" is stripped only when something precedes it and
// the case matches: "D:\j/abc.txt" gives "abc", ".txt" stays ".txt", "abc.TXT" stays "abc.TXT".
std::wstring RunIdOf(const std::wstring& journalFile) {
  const size_t slash = journalFile.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? journalFile : journalFile.substr(slash + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, L".txt") == 0) name.resize(name.size() - 4);
  return name;
}

// An empty id never matches; when several runs share a name, the first one wins.
size_t FindRun(const std::vector<JournalRun>& runs, const std::wstring& id) {
  for (size_t i = 0; i < runs.size(); ++i)
    if (!id.empty() && RunIdOf(runs[i].FilePath) == id) return i;
  return runs.size();
}

std::wstring RunListLine(const JournalRun& run) {
  const std::wstring title = RunTitleText(run.Run);
  std::wstring line = RunIdOf(run.FilePath) + L"  " + run.Run.Started + L"  " + run.Run.Title;
  // The translated title is added in parentheses only when it differs from the recorded key.
  if (title != run.Run.Title) line += L" (" + title + L")";
  line += L"  " + FillIn(Text(L"RunChanges", L"%1 changes"), {std::to_wstring(run.Run.Entries.size())});
  if (run.Run.Undone) line += L"  " + Text(L"RunUndone", L"undone");
  return line + kLineEnd;
}

std::wstring ChangeLines(const ChangeRun& run, const wchar_t* indent) {
  std::wstring lines;
  for (const ChangeEntry& entry : run.Entries) lines += indent + ChangeSentence(entry) + kLineEnd;
  return lines;
}

std::wstring UndoReport(const ChangeRun& run, const UndoOutcome& outcome) {
  if (outcome.Unreadable) return L"    " + Text(L"UndoUnreadable", L"The record of this repair could not be read or updated.") + kLineEnd;
  if (outcome.AlreadyUndone) return L"    " + Text(L"UndoAlready", L"This repair was undone already.") + kLineEnd;
  // What was put back: every reversible change, newest first as the undo
  // went, but those it could not restore.
  std::vector<ChangeEntry> failed = outcome.NotRestored;
  std::wstring undone;
  // Walks from last to first; the post-decrement test also ends an empty list without underflow.
  for (size_t i = run.Entries.size(); i-- > 0;) {
    const ChangeEntry& entry = run.Entries[i];
    if (!IsReversible(entry)) continue;
    const auto match = std::find(failed.begin(), failed.end(), entry);
    if (match != failed.end()) {
      failed.erase(match);
      continue;
    }
    undone += L"      " + ChangeSentence(entry) + kLineEnd;
  }
  // The "Undone:" heading is untranslated and is printed only when at least one change is listed.
  std::wstring report = undone.empty() ? std::wstring() : L"    Undone:" + std::wstring(kLineEnd) + undone;
  if (outcome.NotRestored.empty()) {
    report += L"    " + FillIn(Text(L"UndoDone", L"%1 changes were put back."), {std::to_wstring(outcome.Restored)}) + kLineEnd;
  } else {
    std::wstring list;
    for (const ChangeEntry& entry : outcome.NotRestored) list += std::wstring(kLineEnd) + L"      " + ChangeSentence(entry);
    report += L"    " +
              FillIn(Text(L"UndoPartly", L"%1 changes were put back. These could not be restored:%2"),
                     {std::to_wstring(outcome.Restored), list}) +
              kLineEnd;
  }
  if (!outcome.Irreversible.empty()) {
    report += L"    " +
              FillIn(Text(L"UndoIrreversible", L"%1 actions cannot be undone and were left as they are."),
                     {std::to_wstring(outcome.Irreversible.size())}) +
              kLineEnd;
    for (const ChangeEntry& entry : outcome.Irreversible) report += L"      " + ChangeSentence(entry) + kLineEnd;
  }
  return report;
}

}  // namespace omk
