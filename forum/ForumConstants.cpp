/*
 * Copies the forum address, access key and fallback password from the server settings.
 */
#include "forum/ForumConstants.h"

namespace omk {

ForumConstants ForumConstantsFrom(const ServerSettings& servers) {
  return ForumConstants{servers.help_forum, servers.forum_access_key, servers.forum_fallback_password};
}

}  // namespace omk
