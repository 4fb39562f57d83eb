#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/http/HttpClient.h"

#include <wincrypt.h>

#include <algorithm>

#include "platform/http/DeadlineThread.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/InternetHandle.h"
#include "platform/http/MultipartBody.h"
#include "platform/http/PostRequest.h"
#include "platform/http/RequestDeadline.h"
#include "platform/http/SystemProxy.h"
#include "platform/DiagnosticLog.h"
#include "platform/TextCase.h"
#include "platform/TextCodec.h"
#include "platform/win/ErrorText.h"

namespace omk {

namespace {

constexpr DWORD kPostBlockLength = 4096;
// A reply's status line and headers; more is no HTTP server talking.
constexpr size_t kMaxReplyHeadLength = 64 * 1024;

struct UrlParts {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring pathAndQuery;
};

// Splits an http or https address; false for anything else.
bool CrackHttpUrl(const std::wstring& url, UrlParts& parts) {
  if (url.empty()) return false;
  wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
  std::wstring path(url.size() + 1, L'\0');
  std::wstring extra(url.size() + 1, L'\0');
  URL_COMPONENTSW c = {};
  c.dwStructSize = sizeof(c);
  c.lpszHostName = host;
  c.dwHostNameLength = static_cast<DWORD>(std::size(host));
  c.lpszUrlPath = path.data();
  c.dwUrlPathLength = static_cast<DWORD>(path.size());
  c.lpszExtraInfo = extra.data();
  c.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &c)) return false;
  if (c.nScheme != INTERNET_SCHEME_HTTP && c.nScheme != INTERNET_SCHEME_HTTPS) return false;
  if (c.dwHostNameLength == 0) return false;
  parts.scheme = c.nScheme;
  parts.host.assign(host, c.dwHostNameLength);
  parts.port = c.nPort;
  parts.pathAndQuery.assign(path.data(), c.dwUrlPathLength);
  parts.pathAndQuery.append(extra.data(), c.dwExtraInfoLength);
  if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
  return true;
}

DWORD ReadTimeoutOf(DWORD timeoutMs) { return timeoutMs != 0 ? timeoutMs : kDefaultReadTimeoutMs; }
// Connect, send and receive together.
DWORD DeadlineOf(DWORD timeoutMs) { return 3 * ReadTimeoutOf(timeoutMs); }

// Each wait for the network, connecting included, is bounded by the read time-out.
void SetTimeouts(HINTERNET handle, DWORD timeoutMs) {
  DWORD ms = ReadTimeoutOf(timeoutMs);
  InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof(ms));
  InternetSetOptionW(handle, INTERNET_OPTION_SEND_TIMEOUT, &ms, sizeof(ms));
  InternetSetOptionW(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof(ms));
}

std::wstring TooLongCause(size_t limit) {
  return L"the reply is longer than " + std::to_wstring(limit) + L" bytes";
}

// A numeric reply header, or -1 when the reply has none.
long long NumberHeader(HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD length = sizeof(value);
  DWORD index = 0;
  if (!HttpQueryInfoW(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &length, &index)) return -1;
  return value;
}

// A reply header as text, empty when the reply has none.
std::wstring TextHeader(HINTERNET request, DWORD query) {
  std::wstring value(512, L'\0');
  DWORD length = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  DWORD index = 0;
  if (!HttpQueryInfoW(request, query, value.data(), &length, &index)) return {};
  value.resize(length / sizeof(wchar_t));
  return value;
}

// Whether a status line came: WinINet takes a connection that is closed at
// once for an empty reply, and bytes without a status line for a reply of
// the oldest HTTP, whose body the callers' readers then refuse.
bool IsHttpReply(HINTERNET request) {
  return TextHeader(request, HTTP_QUERY_RAW_HEADERS_CRLF).rfind(L"HTTP/", 0) == 0 &&
         TextHeader(request, HTTP_QUERY_VERSION) != L"HTTP/0.9";
}

// Reads the body in blocks until a read delivers nothing. False when a read
// fails, the body grows past maxLength (cause says so) or the server closed
// the connection before the announced length.
bool ReadBody(HINTERNET request, DWORD blockLength, size_t maxLength, std::string& body, std::wstring* cause) {
  // A body past the limit is read on and dropped up to a few times the
  // limit, so that the connection ends cleanly (closing a request with much
  // unread data held some WinINet up); beyond that the request is given up.
  const unsigned long long drainLimit = 4ull * maxLength;
  unsigned long long dropped = 0;
  std::string block(blockLength == 0 ? 1 : blockLength, '\0');
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &read)) return false;
    if (read == 0) break;
    if (dropped > 0 || body.size() + read > maxLength) {
      dropped += read;
      if (dropped > drainLimit) break;
      continue;
    }
    body.append(block.data(), read);
  }
  if (dropped > 0) {
    *cause = TooLongCause(maxLength);
    body.clear();
    return false;
  }
  const long long announced = NumberHeader(request, HTTP_QUERY_CONTENT_LENGTH);
  return announced < 0 || body.size() >= static_cast<unsigned long long>(announced);
}

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool LoadFile(const std::wstring& path, std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
  std::string data(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < data.size()) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), data.data() + done, static_cast<DWORD>(data.size() - done), &read, nullptr)) return false;
    if (read == 0) return false;  // the file shrank while we read it
    done += read;
  }
  bytes = std::move(data);
  return true;
}

std::uint64_t RandomSeed() {
  std::uint64_t seed = 0;
  HCRYPTPROV provider = 0;
  if (CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    CryptGenRandom(provider, sizeof(seed), reinterpret_cast<BYTE*>(&seed));
    CryptReleaseContext(provider, 0);
  }
  LARGE_INTEGER counter = {};
  QueryPerformanceCounter(&counter);
  return seed ^ static_cast<std::uint64_t>(counter.QuadPart) ^ (static_cast<std::uint64_t>(GetCurrentThreadId()) << 32);
}

}  // namespace

GetOptions DocumentGetOptions() {
  GetOptions o;
  o.extraHeaders = L"Accept-Charset: utf-8\r\n";
  return o;
}

GetOptions PictureGetOptions() {
  GetOptions o = DocumentGetOptions();
  o.reload = false;
  o.noCacheWrite = false;
  o.maxBodyLength = kPictureReplyLimit;
  return o;
}

GetOptions DirectGetOptions(std::wstring agent) {
  GetOptions o;
  o.agent = std::move(agent);
  o.directConnection = true;
  // Its address carries the user's token: it must not be written to the cache.
  o.noCacheWrite = true;
  o.blockLength = 1024;
  return o;
}

namespace {

// One line in the diagnostic log for a request that failed: the address
// (secrets masked by the log) and what went wrong.
void LogFailedRequest(const wchar_t* method, const std::wstring& url, const HttpResult& result, DWORD error,
                      std::wstring cause) {
  if (!cause.empty()) {
    // Said by the call itself: a deadline, a limit, a redirect.
  } else if (result.status >= 400 || (result.status > 0 && result.status < 200))
    cause = L"HTTP status " + std::to_wstring(result.status);
  else if (result.status > 0)
    cause = L"the reply was cut short or could not be read (HTTP status " + std::to_wstring(result.status) + L")";
  else if (error >= INTERNET_ERROR_BASE && error <= INTERNET_ERROR_LAST)
    cause = L"no reply, WinINet error " + std::to_wstring(error);
  else if (error != 0)
    cause = L"no reply: " + SystemErrorText(error);
  else
    cause = L"no reply";
  LogDiagnostic(std::wstring(L"HTTP ") + method + L" " + url, cause);
}

// A GET follows at most this many redirects: a loop fails at the next one
// instead of running until its deadline (this WinINet follows one for ever).
constexpr int kGetRedirectLimit = 10;

bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address a Location header names, resolved against the address asked
// for; empty when it cannot be.
std::wstring ResolvedLocation(const std::wstring& base, const std::wstring& location) {
  DWORD length = INTERNET_MAX_URL_LENGTH;
  std::wstring resolved(length, L'\0');
  if (!InternetCombineUrlW(base.c_str(), location.c_str(), resolved.data(), &length, ICU_NO_ENCODE)) return {};
  resolved.resize(length);
  return resolved;
}

// One GET, redirects not followed: a redirect fails and sets movedTo to
// where it points.
HttpResult GetOnce(const std::wstring& url, const GetOptions& options, std::wstring* cause, std::wstring* movedTo) {
  HttpResult result;
  result.failed = true;
  UrlParts parts;
  if (!CrackHttpUrl(url, parts)) return result;

  UniqueInternetHandle session(InternetOpenW(
      options.agent.c_str(), options.directConnection ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG,
      nullptr, nullptr, 0));
  if (!session) return result;
  SetTimeouts(session.Get(), options.readTimeoutMs);

  // A connection handle of our own rather than InternetOpenUrl, so that the
  // time-outs reach the request on every WinINet.
  UniqueInternetHandle connection(InternetConnectW(session.Get(), parts.host.c_str(), parts.port, nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return result;
  SetTimeouts(connection.Get(), options.readTimeoutMs);
  DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (options.reload) flags |= INTERNET_FLAG_RELOAD;
  if (options.noCacheWrite) flags |= INTERNET_FLAG_NO_CACHE_WRITE;
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  UniqueInternetHandle request(
      HttpOpenRequestW(connection.Get(), L"GET", parts.pathAndQuery.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request) return result;
  SetTimeouts(request.Get(), options.readTimeoutMs);
  const DWORD deadlineMs = DeadlineOf(options.readTimeoutMs);
  RequestDeadline deadline(request, deadlineMs);
  auto passed = [&] {
    if (deadline.Expired()) *cause = L"no complete reply within " + std::to_wstring(deadlineMs) + L" ms";
    return deadline.Expired();
  };
  const wchar_t* headers = options.extraHeaders.empty() ? nullptr : options.extraHeaders.c_str();
  if (!HttpSendRequestW(request.Get(), headers, static_cast<DWORD>(options.extraHeaders.size()), nullptr, 0)) {
    passed();
    return result;
  }
  result.status = static_cast<int>(NumberHeader(request.Get(), HTTP_QUERY_STATUS_CODE));
  if (result.status < 0) result.status = 0;
  if (!IsHttpReply(request.Get())) {
    *cause = L"no HTTP reply (nothing, or no status line)";
    return result;
  }
  if (IsRedirectStatus(result.status)) {
    const std::wstring location = TextHeader(request.Get(), HTTP_QUERY_LOCATION);
    if (!location.empty()) {
      *movedTo = ResolvedLocation(url, location);
      if (movedTo->empty()) *cause = L"moved to an address that cannot be read: " + location;
      return result;
    }
  }
  const bool read = ReadBody(request.Get(), options.blockLength, options.maxBodyLength, result.body, cause);
  if (passed() || !read || result.status >= 400) {
    result.body.clear();
    return result;
  }
  result.failed = false;
  return result;
}

}  // namespace

namespace {

// How long a caller waits past a request's deadline for the handle's closing
// to end the call.
constexpr DWORD kDeadlineGraceMs = 1000;

// Runs a WinINet request on a thread of its own, so that it ends for the
// caller by its deadline even where closing its handle does not end it.
BoundedOutcome RunBounded(DWORD readTimeoutMs, std::function<HttpResult(std::wstring* cause)> request) {
  const DWORD deadlineMs = DeadlineOf(readTimeoutMs);
  std::optional<BoundedOutcome> outcome = RunWithDeadline(deadlineMs + kDeadlineGraceMs, [request] {
    BoundedOutcome o;
    SetLastError(0);
    o.result = request(&o.cause);
    o.error = GetLastError();
    return o;
  });
  if (outcome) return std::move(*outcome);
  BoundedOutcome late;
  late.result.failed = true;
  late.cause = L"no complete reply within " + std::to_wstring(deadlineMs) + L" ms (the request was left to end alone)";
  return late;
}

}  // namespace

HttpResult HttpGet(const std::wstring& url, const GetOptions& options) {
  BoundedOutcome outcome = RunBounded(options.readTimeoutMs, [url, options](std::wstring* cause) {
    std::wstring address = url;
    for (int followed = 0;; ++followed) {
      std::wstring movedTo;
      HttpResult result = GetOnce(address, options, cause, &movedTo);
      if (movedTo.empty()) return result;
      UrlParts from, to;
      if (followed == kGetRedirectLimit) {
        *cause = L"more than " + std::to_wstring(kGetRedirectLimit) + L" redirects, the last to " + movedTo;
      } else if (!CrackHttpUrl(movedTo, to)) {
        *cause = L"moved to " + movedTo + L", which is no http or https address";
      } else if (CrackHttpUrl(address, from) && from.scheme == INTERNET_SCHEME_HTTPS &&
                 to.scheme != INTERNET_SCHEME_HTTPS) {
        *cause = L"moved from https to " + movedTo + L", where it is not followed";
      } else {
        address = std::move(movedTo);
        continue;
      }
      return result;
    }
  });
  if (outcome.result.failed) LogFailedRequest(L"GET", url, outcome.result, outcome.error, outcome.cause);
  return std::move(outcome.result);
}

namespace {

// https goes through WinINet, which brings TLS but trims header values.
HttpResult WinInetPost(const UrlParts& parts, const std::wstring& contentType, const std::string& body,
                       const PostOptions& options, std::wstring* cause) {
  HttpResult result;
  result.failed = true;
  UniqueInternetHandle session(
      InternetOpenW(options.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return result;
  SetTimeouts(session.Get(), options.readTimeoutMs);
  UniqueInternetHandle connection(InternetConnectW(session.Get(), parts.host.c_str(), parts.port, nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return result;
  SetTimeouts(connection.Get(), options.readTimeoutMs);
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI;
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  UniqueInternetHandle request(HttpOpenRequestW(connection.Get(), L"POST", parts.pathAndQuery.c_str(),
                                                L"HTTP/1.0", nullptr, nullptr, flags, 0));
  if (!request) return result;
  SetTimeouts(request.Get(), options.readTimeoutMs);
  const DWORD deadlineMs = DeadlineOf(options.readTimeoutMs);
  RequestDeadline deadline(request, deadlineMs);

  const std::wstring headers = L"Content-Type: " + contentType + L"\r\n";
  if (HttpSendRequestW(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                       const_cast<char*>(body.data()), static_cast<DWORD>(body.size()))) {
    result.status = static_cast<int>(NumberHeader(request.Get(), HTTP_QUERY_STATUS_CODE));
    if (result.status < 0) result.status = 0;
    const bool complete = ReadBody(request.Get(), kPostBlockLength, options.maxReplyLength, result.body, cause);
    result.failed = !complete || result.status < 200 || result.status > 299;
    if (result.status >= 300 && result.status <= 399) result.redirectedTo = TextHeader(request.Get(), HTTP_QUERY_LOCATION);
  }
  if (deadline.Expired()) {
    result.failed = true;
    *cause = L"no complete reply within " + std::to_wstring(deadlineMs) + L" ms";
  }
  return result;
}

struct SocketTraits {
  static SOCKET Invalid() { return INVALID_SOCKET; }
  static bool IsValid(SOCKET s) { return s != INVALID_SOCKET; }
  static void Close(SOCKET s) { closesocket(s); }
};
using UniqueSocket = UniqueResource<SOCKET, SocketTraits>;

struct AddressListTraits {
  static ADDRINFOW* Invalid() { return nullptr; }
  static bool IsValid(ADDRINFOW* a) { return a != nullptr; }
  static void Close(ADDRINFOW* a) { FreeAddrInfoW(a); }
};
using UniqueAddressList = UniqueResource<ADDRINFOW*, AddressListTraits>;

bool StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// The time left until a fixed moment.
class Countdown {
 public:
  explicit Countdown(DWORD ms) : end_(GetTickCount64() + ms) {}
  DWORD Left() const {
    const ULONGLONG now = GetTickCount64();
    return now >= end_ ? 0 : static_cast<DWORD>(end_ - now);
  }

 private:
  ULONGLONG end_;
};

// Waits until s can be read (or written); false on a time-out or an error.
bool WaitForSocket(SOCKET s, bool forWriting, DWORD ms) {
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(s, &ready);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(s, &failed);
  timeval limit = {static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
  const int n = select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &limit);
  return n > 0 && FD_ISSET(s, &ready) && !FD_ISSET(s, &failed);
}

// Connects within the limit to the first address that answers; INVALID_SOCKET when none does.
UniqueSocket Connect(const std::wstring& host, INTERNET_PORT port, const Countdown& limit) {
  ADDRINFOW hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  UniqueAddressList addresses;
  if (GetAddrInfoW(host.c_str(), std::to_wstring(port).c_str(), &hints, addresses.Put()) != 0) return {};
  for (const ADDRINFOW* a = addresses.Get(); a && limit.Left() > 0; a = a->ai_next) {
    UniqueSocket s(socket(a->ai_family, a->ai_socktype, a->ai_protocol));
    if (!s) continue;
    u_long nonBlocking = 1;
    ioctlsocket(s.Get(), FIONBIO, &nonBlocking);
    const bool started = connect(s.Get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0 ||
                         WSAGetLastError() == WSAEWOULDBLOCK;
    if (!started || !WaitForSocket(s.Get(), true, limit.Left())) continue;
    u_long blocking = 0;
    ioctlsocket(s.Get(), FIONBIO, &blocking);
    return s;
  }
  return {};
}

bool SendAll(SOCKET s, const std::string& bytes, const Countdown& deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (!WaitForSocket(s, true, deadline.Left())) return false;
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - sent, 64 * 1024));
    const int n = send(s, bytes.data() + sent, chunk, 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Whether raw may hold a whole reply, judged without parsing the body again
// at every block, so that a long reply is read in linear time; the parse
// after the last block decides.
bool MayBeComplete(const std::string& raw, const HttpResponse& head) {
  if (head.hasLength) return raw.size() - head.headLength >= head.length;
  if (head.chunked)
    return (raw.size() >= 2 && raw.compare(raw.size() - 2, 2, "\n\n") == 0) ||
           (raw.size() >= 3 && raw.compare(raw.size() - 3, 3, "\n\r\n") == 0);
  return false;  // to the end of the connection
}

HttpResult SocketPost(const UrlParts& parts, const std::wstring& contentType, const std::string& body,
                      const PostOptions& options, std::wstring* cause) {
  HttpResult result;
  result.failed = true;
  PostRequestHead head;
  head.host = WideToUtf8(parts.host);
  if (parts.port != INTERNET_DEFAULT_HTTP_PORT) head.host += ":" + std::to_string(parts.port);
  head.target = WideToUtf8(parts.pathAndQuery);
  head.agent = WideToUtf8(options.agent);
  head.contentType = WideToUtf8(contentType);
  const std::optional<ProxyEndpoint> proxy = SystemHttpProxy(parts.host);
  head.viaProxy = proxy.has_value();
  const std::string request = BuildPostRequest(head, body);
  if (request.empty() || !StartWinsock()) return result;

  const DWORD readTimeout = ReadTimeoutOf(options.readTimeoutMs);
  const DWORD deadlineMs = DeadlineOf(options.readTimeoutMs);
  const Countdown deadline(deadlineMs);
  auto within = [&](DWORD ms) { return std::min(ms, deadline.Left()); };
  const Countdown connectLimit(within(readTimeout));
  UniqueSocket s = proxy ? Connect(proxy->host, proxy->port, connectLimit) : Connect(parts.host, parts.port, connectLimit);
  if (!s) return result;
  if (!SendAll(s.Get(), request, deadline)) {
    if (deadline.Left() == 0) *cause = L"not sent within " + std::to_wstring(deadlineMs) + L" ms";
    return result;
  }

  std::string raw;
  std::string block(kPostBlockLength, '\0');
  bool closed = false;
  HttpResponse framing;
  for (;;) {
    if (!WaitForSocket(s.Get(), false, within(readTimeout))) {
      *cause = deadline.Left() == 0 ? L"no complete reply within " + std::to_wstring(deadlineMs) + L" ms"
                                    : L"no reply for " + std::to_wstring(readTimeout) + L" ms";
      break;
    }
    const int n = recv(s.Get(), block.data(), static_cast<int>(block.size()), 0);
    if (n == 0) closed = true;
    if (n <= 0) break;  // closed or an error
    raw.append(block.data(), static_cast<size_t>(n));
    if (!framing.headComplete) {
      if (raw.size() > kMaxReplyHeadLength) {
        *cause = L"no reply head within " + std::to_wstring(kMaxReplyHeadLength) + L" bytes";
        return result;
      }
      framing = ParseHttpResponse(raw, false);
      if (framing.malformed) break;
    }
    if (framing.headComplete && raw.size() - framing.headLength > options.maxReplyLength) {
      *cause = TooLongCause(options.maxReplyLength);
      result.status = framing.status;
      return result;
    }
    if (framing.headComplete && MayBeComplete(raw, framing) && ParseHttpResponse(raw, false).complete) break;
  }
  HttpResponse reply = ParseHttpResponse(raw, closed);
  result.status = reply.status;
  result.body = std::move(reply.body);
  result.failed = reply.malformed || !reply.complete || reply.status < 200 || reply.status > 299;
  if (reply.status >= 300 && reply.status <= 399) result.redirectedTo = Utf8ToWide(reply.location);
  return result;
}

bool IsFollowedRedirect(int status) { return status == 301 || status == 302 || status == 307 || status == 308; }

}  // namespace

HttpResult HttpPostBody(const std::wstring& url, const std::wstring& contentType, const std::string& body,
                        const PostOptions& options) {
  UrlParts parts;
  if (!CrackHttpUrl(url, parts)) {
    HttpResult failed;
    failed.failed = true;
    LogDiagnostic(L"HTTP POST " + url, L"not an http or https address");
    return failed;
  }
  auto secure = [&](const UrlParts& target) {
    return RunBounded(options.readTimeoutMs, [target, contentType, body, options](std::wstring* cause) {
      return WinInetPost(target, contentType, body, options, cause);
    });
  };
  BoundedOutcome outcome;
  if (parts.scheme == INTERNET_SCHEME_HTTPS) {
    outcome = secure(parts);
  } else {
    SetLastError(0);
    outcome.result = SocketPost(parts, contentType, body, options, &outcome.cause);
    outcome.error = GetLastError();
  }
  HttpResult& result = outcome.result;
  std::wstring& cause = outcome.cause;
  if (!result.redirectedTo.empty()) {
    // A forum that moved to https on the same host: the post goes there once.
    UrlParts moved;
    if (IsFollowedRedirect(result.status) && parts.scheme == INTERNET_SCHEME_HTTP &&
        CrackHttpUrl(result.redirectedTo, moved) &&
        moved.scheme == INTERNET_SCHEME_HTTPS && FoldCase(moved.host) == FoldCase(parts.host)) {
      LogDiagnostic(L"HTTP POST " + url, L"moved to " + result.redirectedTo + L": sent there once more");
      outcome = secure(moved);
    } else {
      cause = L"the server moved it to " + result.redirectedTo + L", where it is not sent";
    }
  }
  if (result.status < 300 || result.status > 399) result.redirectedTo.clear();
  if (result.failed) LogFailedRequest(L"POST", url, result, outcome.error, cause);
  return std::move(result);
}

HttpResult HttpPost(const std::wstring& url, const std::vector<PostField>& fields, const PostOptions& options) {
  std::vector<FormField> form;
  form.reserve(fields.size());
  for (const PostField& f : fields) form.push_back({WideToUtf8(f.name), WideToUtf8(f.value)});
  return HttpPostBody(url, options.contentType, EncodeFormBody(form), options);
}

HttpResult HttpPostMultipart(const std::wstring& url, const std::vector<UploadPart>& parts,
                             const PostOptions& options) {
  std::vector<MultipartPart> body;
  body.reserve(parts.size());
  for (const UploadPart& p : parts) {
    MultipartPart part;
    part.name = WideToUtf8(p.name);
    if (p.filePath.empty()) {
      part.data = WideToUtf8(p.value);
    } else {
      if (!LoadFile(p.filePath, part.data)) {
        LogDiagnostic(L"HTTP POST " + url, L"the file to upload cannot be read: " + p.filePath);
        HttpResult failed;
        failed.failed = true;
        return failed;
      }
      part.isFile = true;
      part.fileName = WideToUtf8(FileNameOf(p.filePath));
      part.contentType = ContentTypeForFileName(part.fileName);
    }
    body.push_back(std::move(part));
  }
  const std::string boundary = ChooseMultipartBoundary(body, RandomSeed());
  const std::wstring contentType = L"multipart/form-data; boundary=" + std::wstring(boundary.begin(), boundary.end());
  return HttpPostBody(url, contentType, EncodeMultipartBody(body, boundary), options);
}

}  // namespace omk
