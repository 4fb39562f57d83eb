/*
 * Decides from the Windows proxy settings, given as text, whether a plain-http request goes
 * through a proxy. ChooseHttpProxy splits the server list with SplitList and keeps the first
 * "http=" entry that parses, or else the first entry without a scheme, parsed by ParseEndpoint.
 * Bypasses then applies the loopback rule, "<local>" and the wildcard entries of the bypass list
 * to the target host.
 */
#include "platform/http/ProxyRules.h"

#include <vector>

#include "platform/TextCase.h"

namespace omk {
namespace {

std::vector<std::wstring> SplitList(const std::wstring& text) {
  std::vector<std::wstring> items;
  std::wstring current;
  for (wchar_t c : text) {
    // Semicolons, commas and whitespace all separate items, and runs of them give no empty items:
    // "a; ,b" gives "a" and "b".
    if (c == L';' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L',') {
      if (!current.empty()) items.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) items.push_back(current);
  return items;
}

// "host", "host:port" or "scheme://host:port/", with "[v6]" hosts.
std::optional<ProxyEndpoint> ParseEndpoint(std::wstring text) {
  const size_t scheme = text.find(L"://");
  if (scheme != std::wstring::npos) text = text.substr(scheme + 3);
  const size_t slash = text.find(L'/');
  if (slash != std::wstring::npos) text = text.substr(0, slash);
  ProxyEndpoint endpoint;
  // The last colon separates the port in "host:port". For a bracketed IPv6 host the colon is
  // looked for after ']', so "[::1]:8080" gives host "::1" and port 8080.
  size_t colon = text.rfind(L':');
  if (!text.empty() && text[0] == L'[') {
    const size_t close = text.find(L']');
    if (close == std::wstring::npos) return std::nullopt;
    colon = text.find(L':', close);
    endpoint.host = text.substr(1, close - 1);
  } else {
    endpoint.host = text.substr(0, colon);
  }
  if (colon != std::wstring::npos) {
    const std::wstring port = text.substr(colon + 1);
    // A port must have one to five digits and lie between 1 and 65535, which also keeps the sum
    // from overflowing; without a colon the port stays 80.
    if (port.empty() || port.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (wchar_t c : port) {
      if (c < L'0' || c > L'9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    endpoint.port = static_cast<unsigned short>(value);
  }
  if (endpoint.host.empty()) return std::nullopt;
  return endpoint;
}

// Case-insensitive match with "*" for any run of characters.
bool WildcardMatch(const std::wstring& patternText, const std::wstring& hostText) {
  const std::wstring pattern = FoldCase(patternText), text = FoldCase(hostText);
  size_t p = 0, t = 0, star = std::wstring::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::wstring::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

bool IsLoopback(const std::wstring& host) {
  const std::wstring h = FoldCase(host);
  return h == L"localhost" || h == L"::1" || h == L"[::1]" || h.rfind(L"127.", 0) == 0;
}

bool Bypasses(const std::wstring& bypass, const std::wstring& host) {
  // "<-loopback>" anywhere in the list turns off the loopback rule, so the whole list is scanned
  // for it before any host is matched.
  bool loopbackBypasses = true;
  for (const std::wstring& entry : SplitList(bypass)) {
    if (FoldCase(entry) == L"<-loopback>") loopbackBypasses = false;
  }
  if (loopbackBypasses && IsLoopback(host)) return true;
  for (const std::wstring& entry : SplitList(bypass)) {
    if (FoldCase(entry) == L"<local>") {
      if (host.find(L'.') == std::wstring::npos && host.find(L':') == std::wstring::npos) return true;
    } else if (entry[0] != L'<' && WildcardMatch(entry, host)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<ProxyEndpoint> ChooseHttpProxy(const std::wstring& proxyServer, const std::wstring& bypass,
                                             const std::wstring& targetHost) {
  std::optional<ProxyEndpoint> generic, forHttp;
  for (const std::wstring& entry : SplitList(proxyServer)) {
    const size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos) {
      if (!generic) generic = ParseEndpoint(entry);
    } else if (FoldCase(entry.substr(0, equals)) == L"http" && !forHttp) {
      forHttp = ParseEndpoint(entry.substr(equals + 1));
    }
  }
  // A per-scheme list without an http entry sends http directly.
  std::optional<ProxyEndpoint> chosen = forHttp ? forHttp : generic;
  // The bypass list is consulted only when some proxy entry was found.
  if (!chosen || Bypasses(bypass, targetHost)) return std::nullopt;
  return chosen;
}

}  // namespace omk
