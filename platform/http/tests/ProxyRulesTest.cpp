// Which proxy a plain-http post takes, by the user's Internet settings.
#include "platform/http/ProxyRules.h"

#include <gtest/gtest.h>

namespace omk {
namespace {

// Renders the chosen proxy as host:port, or "direct" when none is chosen, so each case compares
// with one string. An IPv6 host comes back without its brackets.
std::wstring Render(const std::optional<ProxyEndpoint>& p) {
  return p ? p->host + L":" + std::to_wstring(p->port) : L"direct";
}

TEST(ProxyRules, ChoosesTheHttpProxyUnlessTheHostBypassesIt) {
  struct Case {
    const wchar_t* server;
    const wchar_t* bypass;
    const wchar_t* host;
    const wchar_t* expected;
  } cases[] = {
      {L"proxy.corp:8080", L"", L"forum.example", L"proxy.corp:8080"},
      {L"proxy.corp", L"", L"forum.example", L"proxy.corp:80"},
      {L"http://proxy.corp:3128/", L"", L"forum.example", L"proxy.corp:3128"},
      {L"https=s.corp:443;http=h.corp:81;ftp=f:21", L"", L"forum.example", L"h.corp:81"},
      {L"https=s.corp:443", L"", L"forum.example", L"direct"},  // no entry for http
      {L"[fd00::1]:8080", L"", L"forum.example", L"fd00::1:8080"},
      {L"", L"", L"forum.example", L"direct"},
      {L"proxy.corp:99999", L"", L"forum.example", L"direct"},  // unusable port
      {L"proxy.corp:8080", L"<local>", L"intranet", L"direct"},
      {L"proxy.corp:8080", L"<local>", L"forum.example", L"proxy.corp:8080"},
      {L"proxy.corp:8080", L"*.EXAMPLE;10.*", L"Forum.example", L"direct"},
      {L"proxy.corp:8080", L"*.example.org", L"forum.example", L"proxy.corp:8080"},
      {L"proxy.corp:8080", L"10.*", L"10.1.2.3", L"direct"},
      {L"proxy.corp:8080", L"", L"127.0.0.1", L"direct"},  // loopback, as Windows does
      {L"proxy.corp:8080", L"", L"localhost", L"direct"},
      {L"proxy.corp:8080", L"<-loopback>", L"127.0.0.1", L"proxy.corp:8080"},
  };
  // Each case gives the proxy server setting, the bypass list and the target host. A bare host
  // gets port 80, a URL form is reduced to host and port, and among per-scheme entries only http=
  // counts. An unusable port or a missing http entry means a direct connection. Bypass patterns
  // match without case and with * wildcards. Loopback hosts go direct unless <-loopback> is
  // listed.
  for (const Case& c : cases)
    EXPECT_EQ(Render(ChooseHttpProxy(c.server, c.bypass, c.host)), c.expected)
        << c.server << " | " << c.bypass << " | " << c.host;
}

}  // namespace
}  // namespace omk
