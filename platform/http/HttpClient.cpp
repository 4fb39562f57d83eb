#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/http/HttpClient.h"

#include <wincrypt.h>

#include <algorithm>

#include "platform/http/FormEncoding.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/InternetHandle.h"
#include "platform/http/MultipartBody.h"
#include "platform/http/PostRequest.h"
#include "platform/DiagnosticLog.h"
#include "platform/TextCodec.h"
#include "platform/win/ErrorText.h"

namespace omk {

namespace {

constexpr DWORD kPostBlockLength = 4096;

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

void SetReadTimeout(HINTERNET handle, DWORD timeoutMs) {
  if (timeoutMs == 0) return;
  InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeoutMs, sizeof(timeoutMs));
}

// A numeric reply header, or -1 when the reply has none.
long long NumberHeader(HINTERNET request, DWORD query) {
  DWORD value = 0;
  DWORD length = sizeof(value);
  DWORD index = 0;
  if (!HttpQueryInfoW(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &length, &index)) return -1;
  return value;
}

// Reads the body in blocks until a read delivers nothing. False when a read
// fails or the server closed the connection before the announced length.
bool ReadBody(HINTERNET request, DWORD blockLength, std::string& body) {
  std::string block(blockLength == 0 ? 1 : blockLength, '\0');
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, block.data(), static_cast<DWORD>(block.size()), &read)) return false;
    if (read == 0) break;
    body.append(block.data(), read);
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
void LogFailedRequest(const wchar_t* method, const std::wstring& url, const HttpResult& result, DWORD error) {
  std::wstring cause;
  if (result.status >= 400 || (result.status > 0 && result.status < 200))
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

HttpResult GetOnce(const std::wstring& url, const GetOptions& options) {
  HttpResult result;
  result.failed = true;
  UrlParts parts;
  if (!CrackHttpUrl(url, parts)) return result;

  UniqueInternetHandle session(InternetOpenW(
      options.agent.c_str(), options.directConnection ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PRECONFIG,
      nullptr, nullptr, 0));
  if (!session) return result;
  SetReadTimeout(session.Get(), options.readTimeoutMs);

  // A connection handle of our own rather than InternetOpenUrl, so that the
  // read time-out reaches the request on every WinINet.
  UniqueInternetHandle connection(InternetConnectW(session.Get(), parts.host.c_str(), parts.port, nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return result;
  SetReadTimeout(connection.Get(), options.readTimeoutMs);
  DWORD flags = 0;
  if (options.reload) flags |= INTERNET_FLAG_RELOAD;
  if (options.noCacheWrite) flags |= INTERNET_FLAG_NO_CACHE_WRITE;
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  UniqueInternetHandle request(
      HttpOpenRequestW(connection.Get(), L"GET", parts.pathAndQuery.c_str(), nullptr, nullptr, nullptr, flags, 0));
  if (!request) return result;
  SetReadTimeout(request.Get(), options.readTimeoutMs);
  const wchar_t* headers = options.extraHeaders.empty() ? nullptr : options.extraHeaders.c_str();
  if (!HttpSendRequestW(request.Get(), headers, static_cast<DWORD>(options.extraHeaders.size()), nullptr, 0))
    return result;

  result.status = static_cast<int>(NumberHeader(request.Get(), HTTP_QUERY_STATUS_CODE));
  if (result.status < 0) result.status = 0;
  if (!ReadBody(request.Get(), options.blockLength, result.body) || result.status >= 400) {
    result.body.clear();
    return result;
  }
  result.failed = false;
  return result;
}

}  // namespace

HttpResult HttpGet(const std::wstring& url, const GetOptions& options) {
  SetLastError(0);
  HttpResult result = GetOnce(url, options);
  if (result.failed) LogFailedRequest(L"GET", url, result, GetLastError());
  return result;
}

namespace {

// https goes through WinINet, which brings TLS but trims header values.
HttpResult WinInetPost(const UrlParts& parts, const std::wstring& contentType, const std::string& body,
                       const PostOptions& options) {
  HttpResult result;
  result.failed = true;
  UniqueInternetHandle session(
      InternetOpenW(options.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return result;
  SetReadTimeout(session.Get(), options.readTimeoutMs);
  UniqueInternetHandle connection(InternetConnectW(session.Get(), parts.host.c_str(), parts.port, nullptr,
                                                   nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return result;
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI;
  if (parts.scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  UniqueInternetHandle request(HttpOpenRequestW(connection.Get(), L"POST", parts.pathAndQuery.c_str(),
                                                L"HTTP/1.0", nullptr, nullptr, flags, 0));
  if (!request) return result;
  SetReadTimeout(request.Get(), options.readTimeoutMs);

  const std::wstring headers = L"Content-Type: " + contentType + L"\r\n";
  if (!HttpSendRequestW(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                        const_cast<char*>(body.data()), static_cast<DWORD>(body.size())))
    return result;
  result.status = static_cast<int>(NumberHeader(request.Get(), HTTP_QUERY_STATUS_CODE));
  if (result.status < 0) result.status = 0;
  const bool complete = ReadBody(request.Get(), kPostBlockLength, result.body);
  result.failed = !complete || result.status < 200 || result.status > 299;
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

// Connects with the system's connect time-out; INVALID_SOCKET when no address answers.
UniqueSocket Connect(const std::wstring& host, INTERNET_PORT port) {
  ADDRINFOW hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  UniqueAddressList addresses;
  if (GetAddrInfoW(host.c_str(), std::to_wstring(port).c_str(), &hints, addresses.Put()) != 0) return {};
  for (const ADDRINFOW* a = addresses.Get(); a; a = a->ai_next) {
    UniqueSocket s(socket(a->ai_family, a->ai_socktype, a->ai_protocol));
    if (s && connect(s.Get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) return s;
  }
  return {};
}

bool SendAll(SOCKET s, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - sent, 64 * 1024));
    const int n = send(s, bytes.data() + sent, chunk, 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

HttpResult SocketPost(const UrlParts& parts, const std::wstring& contentType, const std::string& body,
                      const PostOptions& options) {
  HttpResult result;
  result.failed = true;
  PostRequestHead head;
  head.host = WideToUtf8(parts.host);
  if (parts.port != INTERNET_DEFAULT_HTTP_PORT) head.host += ":" + std::to_string(parts.port);
  head.target = WideToUtf8(parts.pathAndQuery);
  head.agent = WideToUtf8(options.agent);
  head.contentType = WideToUtf8(contentType);
  const std::string request = BuildPostRequest(head, body);
  if (request.empty() || !StartWinsock()) return result;

  UniqueSocket s = Connect(parts.host, parts.port);
  if (!s) return result;
  if (options.readTimeoutMs != 0) {
    // The same bound for sending, so that a server that stops reading cannot
    // hold the worker forever either.
    const DWORD timeout = options.readTimeoutMs;
    setsockopt(s.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    setsockopt(s.Get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
  }
  if (!SendAll(s.Get(), request)) return result;

  std::string raw;
  std::string block(kPostBlockLength, '\0');
  bool closed = false;
  HttpResponse reply;
  for (;;) {
    const int n = recv(s.Get(), block.data(), static_cast<int>(block.size()), 0);
    if (n == 0) closed = true;
    if (n <= 0) break;  // closed, a time-out or an error
    raw.append(block.data(), static_cast<size_t>(n));
    reply = ParseHttpResponse(raw, false);
    if (reply.malformed || reply.complete) break;
  }
  reply = ParseHttpResponse(raw, closed);
  result.status = reply.status;
  result.body = std::move(reply.body);
  result.failed = reply.malformed || !reply.complete || reply.status < 200 || reply.status > 299;
  return result;
}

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
  SetLastError(0);
  HttpResult result = parts.scheme == INTERNET_SCHEME_HTTPS ? WinInetPost(parts, contentType, body, options)
                                                            : SocketPost(parts, contentType, body, options);
  if (result.failed) LogFailedRequest(L"POST", url, result, GetLastError());
  return result;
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
