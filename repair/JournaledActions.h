#pragma once
// What a repair does that cannot be undone (a console tool run, a program
// started, caches emptied, adapters restarted) is recorded in the journal of
// the calling thread's run as an action, marked as not reversible.
#include <string>

namespace omk {

// Kinds of action, as the journal names them.
inline constexpr wchar_t kActionCommand[] = L"command";    // detail: the command line
inline constexpr wchar_t kActionStart[] = L"start";        // detail: the program
inline constexpr wchar_t kActionAdapters[] = L"adapters";  // network adapters restarted
inline constexpr wchar_t kActionMemory[] = L"memory";      // working sets of processes trimmed

// Appends the action; false when a journal is there and the entry could not
// be written. Without a journal, true.
bool RecordAction(const std::wstring& kind, const std::wstring& detail = L"");

}  // namespace omk
