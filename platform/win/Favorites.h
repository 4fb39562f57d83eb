#pragma once
#include <string>

namespace omk {

// Adds address to the browser's favourites through the shell's user-interface
// helper object, which asks the user where to keep it; false when the object
// is missing or refused. Initialises COM on the calling thread for the call.
bool AddToFavorites(const std::wstring& address);

}  // namespace omk
