#pragma once
// Services as the set-up removes and starts them.
#include <string>

namespace omk {

// Stops and removes the service. With a program path, a service that runs
// another program is someone else's and stays. True when no service of ours
// by that name is left (removal may complete once its last handle closes).
bool RemoveOwnService(const std::wstring& name, const std::wstring& program_path);

// Starts the service and waits a few seconds for it to run. False when it
// cannot be started.
bool StartInstalledService(const std::wstring& name);

}  // namespace omk
