#pragma once
// The repairs of how the shell draws icons: the icon cache is rebuilt by
// deleting it and restarting the shell (Windows Vista and later), or by
// changing the desktop icon size and back (Windows XP).
namespace omk {

class TFixObject;

// Tells every top-level window that the window metrics changed.
void BroadcastMetricsChange();
// Windows Vista and later: deletes the icon cache file, clears the cache with
// the system tool, ends the shell and starts it again. False when a tool had
// to be ended at its limit or could not start.
bool RebuildIconCache();
// Windows XP: "Shell Icon Size" one smaller, then back, each change announced.
void ToggleIconSize();

}  // namespace omk
