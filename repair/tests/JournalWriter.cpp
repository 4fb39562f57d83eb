// Test helper: writes a change journal without end and signals an event once
// a given number of entries is on the disk, so that the test can kill it
// while it writes.
//   journal_writer <folder> <event name> <entries before the signal>
#include <windows.h>

#include <string>

#include "repair/ChangeJournal.h"
#include "repair/tests/JournalWriterEntry.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  omk::UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]));
  const int signalAfter = _wtoi(argv[3]);
  omk::ChangeJournal journal;
  if (!event || !journal.Begin(argv[1], L"itRenewPC", L"Writer")) return 3;
  for (int i = 0; i < 1000000; ++i) {
    if (i == signalAfter) SetEvent(event.Get());
    if (!journal.Append(omk::test::WriterEntry(i))) return 4;
  }
  return 0;
}
