#pragma once
// The entries journal_writer appends, numbered, so that the test can tell
// every entry read back from the one written.
#include <string>

#include "repair/ChangeRecord.h"

namespace omk::test {

inline ChangeEntry WriterEntry(int number) {
  ChangeEntry entry;
  entry.Kind = ChangeKind::Value;
  entry.Root = L"HKCU";
  entry.Path = L"Software\\Orvel\\Entry" + std::to_wstring(number);
  entry.Name = std::wstring(static_cast<size_t>(200 + number % 300), L'n');
  entry.Before.Present = true;
  entry.Before.Type = 3;
  entry.Before.Bytes.assign(static_cast<size_t>(number % 1000), static_cast<uint8_t>(number));
  return entry;
}

}  // namespace omk::test
