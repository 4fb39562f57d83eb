#pragma once
// Which proxy a plain-http request goes through, by the user's Internet
// settings as Windows keeps them: a server list ("host:port", or per scheme
// "http=host:port;https=host:port") and a bypass list ("<local>",
// "*.example.org", "10.*", "<-loopback>"). Portable: the settings come in as text.
#include <optional>
#include <string>

namespace omk {

struct ProxyEndpoint {
  std::wstring host;
  unsigned short port = 80;
};

// The proxy for an http request to targetHost, or nullopt for a direct
// connection: no entry for http, or the host bypasses the proxy. As Windows
// does, loopback addresses ("localhost", 127.x.x.x, "::1") bypass the proxy
// unless the bypass list holds "<-loopback>".
std::optional<ProxyEndpoint> ChooseHttpProxy(const std::wstring& proxyServer, const std::wstring& bypass,
                                             const std::wstring& targetHost);

}  // namespace omk
