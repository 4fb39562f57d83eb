#pragma once
// The documents and pages of the maker's sites as the stand-in serves them:
// forum topic pages, community pages with the page functions the assistance
// client calls, the update and news documents, and the advertisement script.
#include <string>
#include <vector>

#include "devserver/DevStore.h"
#include "devserver/FormFields.h"

namespace omk::dev {

std::string HtmlEscape(const std::string& text);

// forumBase: the forum's base address without trailing "/".
std::string ForumTopicPage(const ForumTopic& topic, const std::string& forumBase);
std::string ForumIndexPage(const std::vector<ForumTopic>& topics, const std::string& forumBase);
std::string NotFoundPage(const std::string& what);

// A page of the community site; kind is "start", "new-topic", "topic",
// "forgot", "signin", "signup", "signout" or "screenshot".
std::string CommunityPage(const std::string& kind, const std::string& siteBase, const std::string& detail);

// A plain page of the product web site.
std::string WebSitePage(const std::string& path);

// The build the update document names unless told otherwise: one newer than
// the program's own, so that a first start offers the update.
extern const char kNewestBuild[];

// INI documents of the update check and the news query.
std::string UpdateDocument(const std::string& build, const std::string& webBase);
std::string NewsDocument(const std::string& msgId, const std::string& width, const std::string& height,
                         const std::string& webBase);

// The advertisement definition for a request of the advertisement script.
// mode: "on" (picture items), "title" (a title-only item) or "off".
std::string AdDefinition(const FormFields& query, const std::string& mode, const std::string& adBase,
                         const std::string& webBase);
// Names of the pictures the advertisement uses (served under adBase + "/ad/img/").
bool IsAdPicture(const std::string& name);

// The version of the definition AdDefinition serves; a request that already
// holds it is told to use its cache.
extern const char kAdVersion[];

}  // namespace omk::dev
