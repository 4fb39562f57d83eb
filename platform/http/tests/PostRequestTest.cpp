/*
 * Pins the exact bytes BuildPostRequest writes for an HTTP/1.0 POST. This covers the header order,
 * Content-Length taken from the body size, a trailing blank kept in a header value, and
 * percent-escaping of the request target. An empty string is its refusal for values that would
 * break the request.
 */
#include "platform/http/PostRequest.h"

#include <gtest/gtest.h>

namespace omk {

TEST(PostRequest, HeadersGoOutExactlyAsGiven) {
  PostRequestHead head;
  head.host = "assist.orvelsoft.example";
  head.target = "/interface.php?to=signin";
  head.agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
  head.contentType = "application/x-www-form-urlencoded ";
  // The trailing blank in contentType is kept as given, and Content-Length 3 is the size of "a=b".
  EXPECT_EQ(BuildPostRequest(head, "a=b"),
            "POST /interface.php?to=signin HTTP/1.0\r\n"
            "Host: assist.orvelsoft.example\r\n"
            "Content-Type: application/x-www-form-urlencoded \r\n"
            "Content-Length: 3\r\n"
            "Accept: */*\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)\r\n"
            "\r\n"
            "a=b");
  head.agent.clear();
  // A space, non-ASCII bytes and a CR LF in the target are escaped with upper-case hex instead of
  // breaking the request line. The cleared agent leaves the User-Agent header out entirely.
  head.target = "/a b/\xC3\xA9?x=\r\n";
  const std::string request = BuildPostRequest(head, "");
  EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /a%20b/%C3%A9?x=%0D%0A HTTP/1.0");
  EXPECT_EQ(request.find("User-Agent"), std::string::npos);
}

TEST(PostRequest, RefusesValuesThatWouldBreakTheRequest) {
  PostRequestHead good;
  good.host = "h";
  good.target = "/";
  good.contentType = "text/plain";
  ASSERT_NE(BuildPostRequest(good, ""), "");
  PostRequestHead bad = good;
  bad.contentType = "text/plain\r\nX-Injected: 1";
  EXPECT_EQ(BuildPostRequest(bad, ""), "");
  bad = good;
  bad.agent = "agent\n";
  EXPECT_EQ(BuildPostRequest(bad, ""), "");
  bad = good;
  // A target that does not start with a slash is refused, and so is an empty host below.
  bad.target = "relative";
  EXPECT_EQ(BuildPostRequest(bad, ""), "");
  bad = good;
  bad.host = "";
  EXPECT_EQ(BuildPostRequest(bad, ""), "");
}

}  // namespace omk
