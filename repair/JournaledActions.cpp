/*
 * Writes an action as an Action entry, with the kind in Name and the detail in Path.
 */
#include "repair/JournaledActions.h"

#include "repair/ChangeJournal.h"

namespace omk {

bool RecordAction(const std::wstring& kind, const std::wstring& detail) {
  ChangeJournal* journal = CurrentJournal();
  if (!journal) return true;
  ChangeEntry entry;
  entry.Kind = ChangeKind::Action;
  entry.Name = kind;
  entry.Path = detail;
  return journal->Append(entry);
}

}  // namespace omk
