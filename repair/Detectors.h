#pragma once
// The detectors behind DetectIssue, one per kind of problem; each file of
// detectors holds one area of the system.
#include "repair/IssueDetection.h"

namespace omk {

// A value under the per-user or machine System policies disables a tool.
Detection DetectTaskMgrDisabled();
Detection DetectRegeditDisabled();

// Shortcut files no longer registered as such, or an icon cache file that is
// oversized or damaged.
Detection DetectIconCache();
// The shortcut overlay replaced, or the shortcut classes lacking IsShortcut.
Detection DetectIconArrow();

// Web links have no open command or one whose program file is gone.
Detection DetectNoDefaultBrowser();
// The browser's title replaced by another text.
Detection DetectBrowserTitle();
// The browser's saved window shrunk to a useless size.
Detection DetectBrowserWindowSmall();

// Desktop namespace entries of this Windows version missing.
Detection DetectNamespace();

// The update service's data store missing its database header or left
// in a failed state.
Detection DetectUpdateStore();

// Memory in use: shown as evidence, never judged.
Detection DescribeMemoryLoad();

}  // namespace omk
