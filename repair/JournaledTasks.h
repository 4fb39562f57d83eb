#pragma once
// Scheduled tasks (Task Scheduler 1.0) that the repairs remove: the task's
// whole definition is recorded in the journal of the calling thread's run
// (ChangeJournal.h) before it is deleted, so that an undo can create it again
// as it was.
#include <string>

namespace omk {

// The definition of the work item called name: program, parameters, working
// folder, comment, creator, flags, priority, run-time limit, idle settings
// and every trigger. False when the task cannot be read.
bool SaveTaskDefinition(const std::wstring& name, std::wstring& definition);
// Creates the task name from a saved definition, replacing a task of that
// name. False when the definition is damaged or the task cannot be saved.
bool RestoreTaskDefinition(const std::wstring& name, const std::wstring& definition);
bool TaskExists(const std::wstring& name);
// Deletes the task after recording it; true when it is gone. Without a
// journal it only deletes; when the entry cannot be written nothing is
// deleted (false).
bool JournaledDeleteTask(const std::wstring& name);

}  // namespace omk
