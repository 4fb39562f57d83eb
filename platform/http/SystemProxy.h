#pragma once
// The user's proxy for a plain-http request, from the same Internet settings
// WinINet uses for the GETs.
#include <optional>
#include <string>

#include "platform/http/ProxyRules.h"

namespace omk {

// The proxy for targetHost, or nullopt for a direct connection (no fixed
// proxy set, or the host bypasses it). A proxy named only by an automatic
// configuration script is not found here.
std::optional<ProxyEndpoint> SystemHttpProxy(const std::wstring& targetHost);

}  // namespace omk
