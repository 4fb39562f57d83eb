#pragma once
// One GET of an update, news or advertisement document, read the way those
// documents are read: the reply's bytes up to the first zero byte in the
// system ANSI code page; empty when the request failed.
#include <string>

namespace omk {

// A server that stops sending ends the request after this long, so that a
// worker waiting on it ends and a new check may start.
constexpr unsigned kDocumentReadTimeoutMs = 30000;

std::wstring FetchDocument(const std::wstring& url);

}  // namespace omk
