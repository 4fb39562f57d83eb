/*
 * Feeds raw reply bytes straight to ParseHttpResponse, with a flag that says whether the
 * connection has closed, and checks the status, completeness and body. The first table covers
 * Content-Length, chunked and read-until-close bodies, a 100 Continue before the real head, bare
 * LF line ends and a head still arriving. The second lists replies that must come back malformed
 * and never complete.
 */
#include "platform/http/HttpResponse.h"

#include <gtest/gtest.h>

namespace omk {

// closed decides completeness when no length is given: the same until-close body is incomplete
// while open and complete once closed. Bytes past Content-Length are dropped, so length 2 over
// "hello" yields "he".
TEST(HttpResponse, ReadsBodiesByLengthChunksOrClose) {
  const struct {
    const char* what;
    std::string raw;
    bool closed;
    int status;
    bool complete;
    const char* body;
  } cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, 200, true, "hello"},
      {"length, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", true, 200, false, "hello"},
      {"length, extra bytes ignored", "HTTP/1.0 200 OK\r\ncontent-length:2\r\n\r\nhello", false, 200, true, "he"},
      {"until close, still open", "HTTP/1.0 200 OK\r\n\r\n{\"msg\"", false, 200, false, "{\"msg\""},
      {"until close", "HTTP/1.0 200 OK\r\n\r\n{\"msg\"}", true, 200, true, "{\"msg\"}"},
      {"error status keeps its body", "HTTP/1.1 500 Oops\r\nContent-Length: 4\r\n\r\noops", false, 500, true,
       "oops"},
      {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\n\r\n",
       false, 200, true, "hello world"},
      {"chunks, cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", true, 200, false,
       "hel"},
      {"continue first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx", false,
       201, true, "x"},
      {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, 200, true, "ok"},
      {"head on its way", "HTTP/1.1 200 OK\r\nContent-Le", false, 0, false, ""},
      {"no status reason", "HTTP/1.1 204\r\nContent-Length: 0\r\n\r\n", false, 204, true, ""},
  };
  // A head still arriving is not malformed. It reports status 0, incomplete, with an empty body.
  for (const auto& c : cases) {
    const HttpResponse r = ParseHttpResponse(c.raw, c.closed);
    EXPECT_FALSE(r.malformed) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.complete, c.complete) << c.what;
    EXPECT_EQ(r.body, c.body) << c.what;
  }
}

TEST(HttpResponse, RefusesWhatIsNotAnHttpReply) {
  // Each entry is malformed for its own reason. The status is not a number or has four digits, or
  // Content-Length is negative, has trailing junk, overflows or appears twice. Otherwise a chunk
  // size is not hex, or chunk data is not followed by CR LF.
  for (const std::string raw : {"hello\r\n\r\n", "HTTP/1.1 abc OK\r\n\r\n", "HTTP/1.1 2000 OK\r\n\r\n",
                                "<html>\r\n", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
                                "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n",
                                "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
                                "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n",
                                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n"}) {
    // closed is true, so incompleteness cannot come from waiting for more bytes.
    const HttpResponse r = ParseHttpResponse(raw, true);
    EXPECT_TRUE(r.malformed) << raw;
    EXPECT_FALSE(r.complete) << raw;
  }
}

}  // namespace omk
