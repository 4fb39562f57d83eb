#pragma once
// The records of the change journal and their text form.
//
// Each repair run has one journal file: UTF-8 lines, each ending in "\n" and
// carrying a checksum of its own text in its last field, so that a line cut
// short by a crash or a power cut (or any other damaged line) is recognised
// and skipped while every complete line before it still reads back.
//
//   run      <issue type>  <title>  <started>
//   value    <root> <view> <key path> <name> <key created, or empty> <before> <after>
//   key      <root> <view> <key path> <backup file>
//   file     <path> <backup file, empty when not kept> <size in bytes>
//   service  <name> <start type before> <state before> <start type after> <state after>
//   task     <name> <definition>
//   action   <kind of action> <detail>
//   restored <entry number>        (written by an undo, per restored entry)
//   undone   <time>                (written when an undo has been through every entry)
//
// Fields are separated by tabs; a backslash, tab, CR or LF inside a field is
// written as \\, \t, \r or \n. Registry data is "-" for an absent value or
// "<type>:<hex bytes>".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omk {

enum class ChangeKind { Value, Key, File, Service, Task, Action };

// A registry value's state: absent, or its type and raw bytes.
struct RegData {
  bool Present = false;
  uint32_t Type = 0;
  std::vector<uint8_t> Bytes;
  bool operator==(const RegData& other) const = default;
};

struct ChangeEntry {
  ChangeKind Kind = ChangeKind::Action;
  // Value and Key: the root ("HKCU", "HKLM", "HKCR", "HKU") and the view
  // ("64", "32", or empty where the system has one view).
  std::wstring Root, View;
  // The key path, file path, service name, task name or the action's detail
  // (the command line of a console tool, the program started).
  std::wstring Path;
  // Value: the value name. Action: its kind ("command", "start").
  std::wstring Name;
  // Value: the outermost key the change created along the path (the key
  // itself or one of its parents); empty when the key existed.
  std::wstring CreatedKey;
  RegData Before, After;    // Value
  // Key and File: the copy's file name in the run's backup folder. Key: empty
  // never happens (an absent key is not recorded). File: empty when the file
  // was too large to keep.
  std::wstring Backup;
  uint64_t Size = 0;  // File
  int StartBefore = 0, StateBefore = 0, StartAfter = 0, StateAfter = 0;  // Service
  std::wstring Definition;  // Task: the task's definition (TaskDefinition.h)

  bool operator==(const ChangeEntry& other) const = default;
};

// Whether undoing the entry can bring back what was there.
bool IsReversible(const ChangeEntry& entry);

struct ChangeRun {
  std::wstring Issue;    // the issue type's name, "itTaskMgrDisabled"
  std::wstring Title;    // the issue's title as shown when it ran
  std::wstring Started;  // "2026-12-13 12:00:03" local time
  std::vector<ChangeEntry> Entries;
  std::vector<bool> Restored;  // per entry: an undo has restored it
  bool Undone = false;
  std::wstring UndoneAt;
};

// The line of each record, "\n" included.
std::string EncodeRunLine(const std::wstring& issue, const std::wstring& title, const std::wstring& started);
std::string EncodeEntryLine(const ChangeEntry& entry);
std::string EncodeRestoredLine(size_t entryNumber);
std::string EncodeUndoneLine(const std::wstring& time);

// Reads a journal file's bytes. Lines that are cut short, damaged or unknown
// are skipped. False (run unchanged) when there is no valid run line first.
bool ParseRun(std::string_view bytes, ChangeRun& run);

// Fields of one line, without the checksum; empty when the line is damaged.
// For the key-tree copies, which use the same line form.
std::string EncodeFields(const std::vector<std::wstring>& fields);
std::vector<std::wstring> DecodeFields(std::string_view line);

std::wstring RegDataText(const RegData& data);
bool ParseRegData(const std::wstring& text, RegData& data);

// Where an entry changed something, to find later runs that changed the same
// place: two places overlap when they are equal or one is a registry key that
// holds the other.
struct ChangePlace {
  std::wstring Domain;  // "reg HKCU 64", "file", "service", "task"; empty: none
  std::wstring Path;    // folded to one letter case
};
ChangePlace PlaceOf(const ChangeEntry& entry);
bool PlacesOverlap(const ChangePlace& a, const ChangePlace& b);

}  // namespace omk
