#pragma once
// The sentence that tells the user what the check after a repair found, in
// the user's language: "Checked: fixed", "Still present: <evidence>", or
// "Could not be checked: <evidence>".
#include <string>

#include "repair/IssueDetection.h"

namespace omk {

std::wstring RecheckText(const Detection& found);

}  // namespace omk
