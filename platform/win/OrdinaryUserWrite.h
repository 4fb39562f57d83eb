#pragma once
// Whether ordinary users could change what lies in a folder: a program that
// runs with the system's rights from there must not be replaceable by them.
#include <string>

namespace omk {

// True unless the folder's security says that only administrators and the
// system may write there: the folder and file (when given) each have a
// discretionary access list and an owner among SYSTEM, Administrators and
// TrustedInstaller, and no entry of theirs lets Everyone, Users,
// Authenticated Users, Interactive users or the current user (unless an
// administrator) write, create, delete or change permissions. A folder
// without access lists (FAT drives, network shares that hide them) counts as
// writable, and so does one whose security cannot be read.
bool OrdinaryUsersCanWrite(const std::wstring& folder, const std::wstring& file = std::wstring());

// The same rule for one security descriptor (owner and access list); null
// counts as writable.
bool SecurityLetsOrdinaryUsersWrite(void* descriptor);

}  // namespace omk
