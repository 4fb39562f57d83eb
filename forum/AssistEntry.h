#pragma once
// The assistance entry of My questions, read from the main program's message
// query reply: one entry for all waiting messages, with the values of the last.
#include <optional>
#include <string>

#include "forum/UTipItem.h"

namespace omk {

// The entry when the reply is an object whose "code" is a non-zero integer
// and whose "meg" is a non-empty array of messages; nullopt otherwise.
// answersWaiting is set as soon as the first message is taken up, so it stays
// set when a later message is unreadable (and then no entry is made).
std::optional<TTipItem> ReadAssistEntry(const std::wstring& replyText, bool* answersWaiting);

}  // namespace omk
