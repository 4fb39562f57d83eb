#pragma once
// The assistance interface "interface.php": sign-in and sign-up (form posts)
// and the message query (GET with the token in the query).
#include <string>

#include "devserver/DevStore.h"
#include "devserver/FormFields.h"

namespace omk::dev {

// query: the decoded query fields ("to", "token"); body: the decoded form
// fields of a POST; siteBase: the community site's root, ending in "/", from
// which the topic addresses of messages are built.
std::string HandleAssistRequest(DevStore& store, const FormFields& query, const FormFields& body,
                                const std::string& siteBase);

}  // namespace omk::dev
