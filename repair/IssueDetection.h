#pragma once
// Whether the problem of a catalogue issue is present on this system, and
// the fact that shows it. A detector looks only at what the repair changes;
// where the system does not show the problem it answers Unknown, never a
// guess. The evidence is one plain English sentence naming the value, file
// or setting looked at.
#include <string>

#include "repair/IssueType.h"

namespace omk {

enum class DetectState { Unknown, Absent, Present };

struct Detection {
  DetectState State = DetectState::Unknown;
  std::wstring Evidence;
};

// Runs the detector of a fix type. Safe on any thread; changes nothing.
// Unknown for itUnknown and fix types without a detector.
Detection DetectIssue(TIssueType type);

// "present", "absent" or "unknown".
const wchar_t* DetectStateName(DetectState state);

}  // namespace omk
