/*
 * Reads the LAN connection's proxy flags, server list and bypass list through WinINet, then passes
 * the text to ChooseHttpProxy for the target host.
 */
#include "platform/http/SystemProxy.h"

#include <windows.h>
#include <wininet.h>

namespace omk {
namespace {

std::wstring TakeText(LPWSTR text) {
  if (!text) return {};
  std::wstring value = text;
  // WinINet hands back these option strings for the caller to free with GlobalFree, so the text is
  // copied before the memory is released.
  GlobalFree(text);
  return value;
}

}  // namespace

std::optional<ProxyEndpoint> SystemHttpProxy(const std::wstring& targetHost) {
  INTERNET_PER_CONN_OPTIONW options[3] = {};
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
  INTERNET_PER_CONN_OPTION_LISTW list = {};
  list.dwSize = sizeof(list);
  list.pszConnection = nullptr;  // the LAN settings
  list.dwOptionCount = 3;
  list.pOptions = options;
  DWORD size = sizeof(list);
  if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size)) return std::nullopt;
  // Both strings are taken before the flag test, so each one is freed on every path after a
  // successful query.
  const std::wstring server = TakeText(options[1].Value.pszValue);
  const std::wstring bypass = TakeText(options[2].Value.pszValue);
  // Without PROXY_TYPE_PROXY no fixed proxy is in use, and the lists are ignored.
  if (!(options[0].Value.dwValue & PROXY_TYPE_PROXY)) return std::nullopt;
  return ChooseHttpProxy(server, bypass, targetHost);
}

}  // namespace omk
