#pragma once
// Service changes of the repairs: the start type and the state before each
// change are recorded in the journal of the calling thread's run
// (ChangeJournal.h) first. Without a journal the calls only make the change;
// when the entry cannot be written the change is not made (false).
#include <string>

#include "platform/win/Services.h"

namespace omk {

// As SetServiceStartType. A service already of that start type is left alone
// and nothing is recorded (true).
bool JournaledSetServiceStartType(const std::wstring& name, int startType, const std::wstring& description,
                                  DWORD serviceType = kNoServiceTypeChange);
// As ControlServiceAndWait. A service that cannot be queried is not recorded.
bool JournaledControlService(const std::wstring& name, ServiceAction action, DWORD limitMs);

}  // namespace omk
