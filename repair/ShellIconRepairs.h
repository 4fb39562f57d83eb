#pragma once
// The repairs of how the shell draws icons: the icon cache is rebuilt by
// deleting it and restarting the shell (Windows Vista and later), or by
// changing the desktop icon size and back (Windows XP).
namespace omk {

class TFixObject;

// Tells every top-level window that the window metrics changed.
void BroadcastMetricsChange();
// Windows Vista and later: deletes the icon cache file, clears the cache with
// the system tool, ends this session's shell, deletes the caches of Windows 8
// and later (iconcache_*.db, thumbcache_*.db) and starts the shell again with
// its user's own token. False when a tool had to be ended at its limit or
// could not start, or the shell could not be started.
bool RebuildIconCache();
// Windows XP: "Shell Icon Size" one smaller, then back, each change announced.
void ToggleIconSize();

}  // namespace omk
