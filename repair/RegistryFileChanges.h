#pragma once
// What a registry file (the text the registry editor imports) will change,
// read before the editor imports it, so that the run's journal holds the
// state of every place it touches and an undo brings each back.
//
// The form read is the one of our own association file: a first line
// "Windows Registry Editor Version 5.00" or "REGEDIT4", keys in brackets
// ("[-...]" removes the key with everything in it), and string values,
// "@" for the key's default value. Anything else (other value types, a
// value before any key, a root other than the four named ones) makes the
// whole file unreadable: a change that could not be recorded is not made.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omk {

struct RegistryFileStep {
  HKEY Root = nullptr;
  std::wstring Path;
  bool RemoveKey = false;  // otherwise: write Name = Text as a string value
  std::wstring Name;       // empty for the default value
  std::wstring Text;
};

// The file's steps in the order the registry editor takes them; nullopt when
// the text is not of the form above.
std::optional<std::vector<RegistryFileStep>> ReadRegistryFile(std::string_view text);

// Records in the calling thread's run (ChangeJournal.h) the state of every
// key the file removes and every value it writes, in the file's order, in
// the view the repairs use for each path. False when the file is unreadable
// or an entry could not be written.
bool JournalRegistryFile(std::string_view text);

}  // namespace omk
