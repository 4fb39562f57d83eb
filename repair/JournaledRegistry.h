#pragma once
// Registry changes of the repairs. Each call reads what is there first and
// appends it to the journal of the calling thread's run (ChangeJournal.h)
// before it changes anything; without a journal it only makes the change.
// When the entry cannot be written the change is not made (false). A call
// that would change nothing records nothing.
//
// Without an explicit view the path follows the native view rule
// (Registry.h); with one the key is opened in exactly that view.
#include <windows.h>

#include <string>
#include <string_view>

#include "repair/ChangeRecord.h"

namespace omk {

// The records alone, for a change another program is about to make (a
// registry file imported by the registry editor): the value as it is now and
// what the change will write (changes says whether that differs; equal
// records nothing); the key tree as it is now, copied into the run's backup
// folder (present says whether the key exists; an absent key records
// nothing). False when the entry cannot be written.
bool JournalValueChange(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name,
                        const RegData& data, bool* changes);
bool JournalKeyRemoval(HKEY root, const std::wstring& path, REGSAM view, bool* present);

bool JournaledSetValue(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name,
                       const RegData& data);
bool JournaledWriteString(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text);
bool JournaledWriteInteger(HKEY root, const std::wstring& path, const std::wstring& name, DWORD number);
// As RegDeleteValueIn: true when the value is gone or was absent, false when
// the key does not open.
bool JournaledDeleteValue(HKEY root, const std::wstring& path, const std::wstring& name);
// As RegDeleteKeyTree; the tree is copied into the run's backup folder first.
// True also when the key was absent.
bool JournaledDeleteKeyTree(HKEY root, const std::wstring& path);

// RegData of a string or a number value.
RegData StringData(const std::wstring& text, DWORD type = REG_SZ);
RegData NumberData(DWORD number);

// A value as it is: data.Present false when absent. False when the key does
// not open (data then says absent too).
bool ReadRegData(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name, RegData& data);
// Writes the value (creating the key) or, for absent data, deletes it.
bool WriteRegData(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& name, const RegData& data);

// A key tree as text lines (ChangeRecord.h's line form): every subkey and
// every value. False when the key does not open.
bool SaveKeyTree(HKEY root, const std::wstring& path, REGSAM view, std::string& text);
// Creates the keys and writes the values of a saved tree under path. False
// when the text is damaged or a key or value could not be written.
bool RestoreKeyTree(HKEY root, const std::wstring& path, REGSAM view, std::string_view text);

// "HKCU", "HKLM", "HKCR", "HKU" and back; empty or null for other roots.
std::wstring RootName(HKEY root);
HKEY RootFromName(const std::wstring& name);
// "64", "32" or empty for the view flags, and back.
std::wstring ViewName(REGSAM view);
REGSAM ViewFromName(const std::wstring& name);

}  // namespace omk
