/*
 * Turns a recheck state into a translated sentence. Absent and Present have their own texts; every
 * other state reads as not checked, with the evidence appended.
 */
#include "shell/win/RecheckText.h"

#include "shell/win/Language.h"

namespace omk {

std::wstring RecheckText(const Detection& found) {
  switch (found.State) {
    case DetectState::Absent: return Translate(L"Message", L"CheckedFixed", L"Checked: fixed");
    case DetectState::Present:
      return Translate(L"Message", L"StillPresent", L"Still present:") + L" " + found.Evidence;
    default: return Translate(L"Message", L"NotChecked", L"Could not be checked:") + L" " + found.Evidence;
  }
}

}  // namespace omk
