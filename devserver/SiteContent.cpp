/*
 * Renders the HTML pages, the CRLF INI documents and the JSON advertisement definition the server
 * answers with. Every page goes through Page, which escapes the title and embeds the script that
 * defines softwareClient and showScreenshotButton. User text is passed through HtmlEscape before
 * it is concatenated, while markup built here is inserted raw. The advertisement definition is
 * assembled as nlohmann::json objects from AdItem entries and then serialised.
 */
#include "devserver/SiteContent.h"

#include <nlohmann/json.hpp>

namespace omk::dev {

const char kAdVersion[] = "3";
const char kNewestBuild[] = "66";

namespace {

using nlohmann::json;

// Every page tells the site whether it runs inside the assistance client.
const char kPageScript[] = R"js(
<script type="text/javascript">
var clientToken = null;
function softwareClient(token) {
  clientToken = (typeof token === "undefined") ? "" : token;
  var el = document.getElementById("client");
  if (el) el.innerHTML = clientToken ? "Signed in through Aidmate" : "Running inside Aidmate";
}
function showScreenshotButton() {
  var el = document.getElementById("screenshot");
  if (el) el.style.display = "inline";
}
</script>
)js";

// The body is inserted unescaped, so any user text inside it must already be escaped.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) + "</title>" +
         kPageScript + "</head>\n<body>\n<h1>" + HtmlEscape(title) + "</h1>\n" + body + "\n</body></html>\n";
}

std::string Paragraphs(const std::string& text) {
  return "<p>" + HtmlEscape(text) + "</p>";
}

// One advertisement item with fixed font and colour settings; its rect spans from 0,0 to
// right,bottom.
json AdItem(int align, const std::string& title, const std::string& tips, const std::string& link,
            const std::string& imgsrc, int right, int bottom) {
  json item{{"align", align},         {"frame", 0},
            {"title", title},         {"tips", tips},
            {"link", link},           {"fontcolor", "#225985"},
            {"fontcolorover", "#FE6C00"}, {"fontname", "Tahoma"},
            {"fontsize", 9},          {"interval", 0},
            {"life", 0},              {"rect", {{"left", 0}, {"top", 0}, {"right", right}, {"bottom", bottom}}}};
  // Align 5 is the title-only item used by title mode, which carries no picture address.
  if (align != 5) item["imgsrc"] = imgsrc;
  return item;
}

}  // namespace

// Replaces the five HTML-special characters with entities, so the result fits both element text
// and quoted attribute values. Every other byte, including non-ASCII, is passed through unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ForumTopicPage(const ForumTopic& t, const std::string& forumBase) {
  std::string body = "<p>Asked by " + HtmlEscape(t.author) + " on " + HtmlEscape(t.created) + "</p>\n";
  // The screenshot is shown only when both the image name and its folder are set; the whole joined
  // address is escaped as an attribute value.
  if (!t.image.empty() && !t.storeDirectory.empty())
    body += "<p><img alt=\"screenshot\" src=\"" + HtmlEscape(forumBase + "/uploads/" + t.storeDirectory + "/" + t.image) +
            "\"></p>\n";
  for (size_t i = 0; i < t.posts.size(); ++i) {
    const ForumPost& p = t.posts[i];
    // A post whose id equals bestAnswerId gets the best-answer class and label; the element id
    // post<N> lets a link target a single post.
    bool best = p.id == t.bestAnswerId;
    body += std::string("<div class=\"post") + (best ? " best-answer" : "") + "\" id=\"post" + std::to_string(p.id) +
            "\">" + (best ? "<strong>Best answer</strong> " : "") + "<em>" + HtmlEscape(p.author) + ", " +
            HtmlEscape(p.created) + "</em>" + Paragraphs(p.content) + "</div>\n";
  }
  if (!t.sysinfo.empty()) body += "<h2>System information</h2>\n<pre>" + HtmlEscape(t.sysinfo) + "</pre>\n";
  return Page(t.title, body);
}

std::string ForumIndexPage(const std::vector<ForumTopic>& topics, const std::string& forumBase) {
  std::string body = "<ul>\n";
  for (const ForumTopic& t : topics)
    body += "<li><a href=\"" + HtmlEscape(forumBase + "/index.php?/topic/" + std::to_string(t.id) + "-") + "\">" +
            HtmlEscape(t.title) + "</a> " + HtmlEscape(t.created) + "</li>\n";
  return Page("Orvel Mendkit help forum", body + "</ul>");
}

std::string NotFoundPage(const std::string& what) { return Page("Not found", Paragraphs(what)); }

std::string CommunityPage(const std::string& kind, const std::string& siteBase, const std::string& detail) {
  // Links are siteBase plus a relative name, so siteBase must end with "/". The empty p#client
  // element is what softwareClient fills in.
  std::string nav = "<p id=\"client\"></p>\n<p><a href=\"" + HtmlEscape(siteBase) + "?WRC\">Home</a> | <a href=\"" +
                    HtmlEscape(siteBase) + "new-topic\">Ask a question</a> | <a href=\"" + HtmlEscape(siteBase) +
                    "signin\">Sign in</a> | <a href=\"" + HtmlEscape(siteBase) + "signup\">Sign up</a> | <a href=\"" +
                    HtmlEscape(siteBase) + "signout\">Sign out</a></p>\n";
  // The form posts to the relative address new-topic. The screenshot link stays hidden until
  // showScreenshotButton is called.
  if (kind == "new-topic")
    return Page("Ask the community",
                nav + "<form method=\"post\" action=\"new-topic\"><p><input name=\"title\"></p><p><textarea "
                      "name=\"content\"></textarea></p><p><a id=\"screenshot\" style=\"display:none\" href=\"" +
                    HtmlEscape(siteBase) + "screenshot\">Add a screenshot</a> <input type=\"submit\" "
                                            "value=\"Post\"></p></form>");
  if (kind == "topic") return Page("Community topic " + detail, nav + Paragraphs("Answers from the community."));
  if (kind == "forgot") return Page("Forgot your password?", nav + Paragraphs("Enter your e-mail address."));
  if (kind == "signin" || kind == "signup" || kind == "signout" || kind == "screenshot")
    return Page(kind, nav);
  // Any other kind, "start" included, gets the start page.
  return Page("Mutual Assistance", nav + Paragraphs("Ask other users about your PC problems."));
}

std::string WebSitePage(const std::string& path) {
  return Page("Orvelsoft", Paragraphs("Page " + path));
}

std::string UpdateDocument(const std::string& build, const std::string& webBase) {
  // Lines end in CRLF; build and webBase are inserted as given.
  return "[VerInfo]\r\nBuild=" + build + "\r\nNewGetUrl=" + webBase + "/download.html\r\n";
}

std::string NewsDocument(const std::string& msgId, const std::string& width, const std::string& height,
                         const std::string& webBase) {
  std::string doc = "[Msg]\r\nMsgID=" + msgId + "\r\nUrl=" + webBase + "/news/msg.html\r\n";
  // A width or height of exactly "0" leaves that key out of the document.
  if (width != "0") doc += "FormWidth=" + width + "\r\n";
  if (height != "0") doc += "FormHeight=" + height + "\r\n";
  return doc;
}

bool IsAdPicture(const std::string& name) { return name == "ad_sweep.png" || name == "ad_assist.png"; }

std::string AdDefinition(const FormFields& query, const std::string& mode, const std::string& adBase,
                         const std::string& webBase) {
  // Serialises compactly; invalid UTF-8 in query values becomes replacement characters instead of
  // throwing.
  auto reply = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  // msg 2, with no items, answers mode off or a request missing name or ver.
  if (mode == "off" || FieldValue(query, "name").empty() || FieldValue(query, "ver").empty())
    return reply(json{{"msg", 2}});
  // Only in mode on can the cache answer msg 0 come back; in title mode the definition is always
  // sent.
  if (FieldValue(query, "adver") == kAdVersion && mode == "on") return reply(json{{"msg", 0}});
  json items = json::array();
  if (mode == "title") {
    items.push_back(AdItem(5, "Ask the community", "Mutual Assistance", webBase + "/assist.html", {}, 200, 20));
  } else {
    items.push_back(AdItem(0, "Keep your PC clean", "Orvel Sweepsuite", webBase + "/sweepsuite.html",
                           adBase + "/ad/img/ad_sweep.png", 200, 100));
    items.push_back(AdItem(1, "Ask the community", "Mutual Assistance", webBase + "/assist.html",
                           adBase + "/ad/img/ad_assist.png", 200, 100));
  }
  // msg is 1 only for mode on, and every other mode that reaches here gets 4. adlang falls back to
  // English when the query has no lang.
  json def{{"msg", mode == "on" ? 1 : 4},
           {"adcheckurl", adBase + "/ad/ad1.php"},
           {"adid", "omk-home"},
           {"adlang", FieldValue(query, "lang", "English")},
           {"adver", kAdVersion},
           {"adrefresh", 86400},
           {"adgroup", json::array({json{{"kind", 1}, {"page", 0}, {"adinfo", items}}})}};
  return reply(def);
}

}  // namespace omk::dev
