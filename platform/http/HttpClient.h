#pragma once
// The HTTP client of all three programs, on WinINet. Every call is synchronous
// and self-contained (its own session, connection and request handles), so it
// may run on any number of worker threads at once. Nothing here throws.
//
// Reply bodies come back as the raw bytes; ReplyText.h turns them into text the
// way each caller reads its replies.
#include <windows.h>

#include <string>
#include <vector>

namespace omk {

// Every request has a connect limit (its read time-out) and an overall
// deadline (connect, send and receive together: three read time-outs), so a
// server that stalls or trickles never holds a worker for long. A read
// time-out of 0 counts as kDefaultReadTimeoutMs for both.
constexpr DWORD kDefaultReadTimeoutMs = 30000;
// Reply bodies longer than their caller can use fail (read in linear time,
// never kept whole): documents and JSON replies, and pictures.
constexpr size_t kDocumentReplyLimit = 4u << 20;
constexpr size_t kPictureReplyLimit = 8u << 20;

struct HttpResult {
  // Set by any error: no connection, a time-out, a failed read, an HTTP error
  // status, a body cut short by the server or longer than the limit, an
  // address that is not http(s), a redirect of a post that is not followed.
  bool failed = false;
  int status = 0;    // the HTTP status, 0 when no reply header arrived
  std::string body;  // the reply bytes; what each call keeps on failure is said below
  // A post the server moved elsewhere than its own host over https: where
  // it points (the post was not sent there). Empty otherwise.
  std::wstring redirectedTo;
};

struct GetOptions {
  std::wstring agent;              // empty: an empty agent name
  bool directConnection = false;   // true: no proxy; false: the system's proxy settings
  std::wstring extraHeaders;       // request headers, each ending in CR LF
  bool reload = true;              // always reload from the server
  bool noCacheWrite = true;        // keep the reply out of the cache
  DWORD blockLength = 1025;        // bytes asked for by each read
  DWORD readTimeoutMs = 0;         // each wait for the network; 0: kDefaultReadTimeoutMs
  size_t maxBodyLength = kDocumentReplyLimit;
};

// Update and news documents, the advertisement definition and the main
// program's message query: empty agent, system proxy, "Accept-Charset: utf-8",
// reloaded and not cached, blocks of up to 1025 bytes.
GetOptions DocumentGetOptions();
// Advertisement pictures: as DocumentGetOptions but cacheable and not forced to reload.
GetOptions PictureGetOptions();
// Aidmate's message query: its own agent name, a direct connection, reloaded
// and not cached (the address holds the token), no extra header, blocks of
// 1024 bytes.
GetOptions DirectGetOptions(std::wstring agent);

// GET of an http or https address. Follows up to 10 redirects (301, 302,
// 303, 307, 308; never from https to plain http): one more fails, so a loop
// ends at once. On failure the body is
// empty: a reply that could not be read completely is no reply, and neither is
// the page of an HTTP error status (400 and above).
HttpResult HttpGet(const std::wstring& url, const GetOptions& options);

struct PostOptions {
  std::wstring agent;
  // Sent exactly as given, trailing blanks included. Form posts only:
  // multipart posts send their own type with its boundary.
  std::wstring contentType = L"application/x-www-form-urlencoded";
  DWORD readTimeoutMs = 0;  // each wait for the network; 0: kDefaultReadTimeoutMs
  size_t maxReplyLength = kDocumentReplyLimit;
};

// One field of a form post; the text goes out as UTF-8.
struct PostField {
  std::wstring name;
  std::wstring value;
};

// One part of a multipart post: a text part, or with filePath set, a file part
// that carries the file's contents, its file name (the last element of the
// path) and a content type taken from the file's extension.
struct UploadPart {
  std::wstring name;
  std::wstring value;
  std::wstring filePath;
};

// Plain-http POSTs go out as HTTP/1.0, written by hand so that every header
// goes out exactly as given, through the user's proxy when one is set for
// the address (as the GETs) and directly otherwise; https posts go through
// WinINet, which brings TLS and the system's proxy but trims header values.
// A post redirected (301, 302, 307, 308) to the same host over https is sent
// there once more with the same body; any other redirect fails and names its
// target in redirectedTo. Any status outside 200-299 sets failed, and so does
// a reply cut short or too long. On failure the body keeps whatever part of
// the reply had arrived.

// A form-urlencoded post of fields, in their order.
HttpResult HttpPost(const std::wstring& url, const std::vector<PostField>& fields, const PostOptions& options);

// A multipart/form-data post of parts, in their order. A file that cannot be
// read fails the call before anything is sent.
HttpResult HttpPostMultipart(const std::wstring& url, const std::vector<UploadPart>& parts,
                             const PostOptions& options);

// A post of a ready-made body with the given content type.
HttpResult HttpPostBody(const std::wstring& url, const std::wstring& contentType, const std::string& body,
                        const PostOptions& options);

}  // namespace omk
