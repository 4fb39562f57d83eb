#pragma once
// A change journal entry in plain words in the active language (section
// "Changes" of the language files): what the windows list and what the
// command line prints.
#include <string>

#include "repair/ChangeRecord.h"

namespace omk {

std::wstring ChangeSentence(const ChangeEntry& entry);

}  // namespace omk
