#pragma once
// A change journal entry in plain words in the active language (section
// "Changes" of the language files), and a run's problem title: what the
// windows list and what the command line prints.
#include <string>

#include "repair/ChangeRecord.h"

namespace omk {

std::wstring ChangeSentence(const ChangeEntry& entry);

// The title of a run's problem in the active language. The engine records
// the catalogue's title key ("TaskMgrDisabled"); a title without a
// translation is shown as recorded.
std::wstring RunTitleText(const ChangeRun& run);

}  // namespace omk
