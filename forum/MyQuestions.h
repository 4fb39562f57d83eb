#pragma once
// My questions as the main window keeps them: loaded from "Tip.ini" in the
// data folder when the window is created, grown by posted questions and by the
// assistance entry, written back when the window is destroyed.
#include <optional>
#include <string>

#include "forum/ForumConstants.h"
#include "forum/PendingReplies.h"
#include "forum/UTipItem.h"

namespace omk {

class MyQuestions {
 public:
  // assistSite: the community site's root (ending in "/"): only its
  // addresses get the sign-in token, and by it the assistance entry of a
  // file from an older version (which marks no entry) is known.
  MyQuestions(ForumConstants forum, std::wstring assistSite);
  ~MyQuestions() = default;
  MyQuestions(const MyQuestions&) = delete;
  MyQuestions& operator=(const MyQuestions&) = delete;

  // Empties the list and reads "Tip.ini" of dataFolder (ending in "\").
  // A missing or unreadable file gives an empty list.
  void LoadQuestions(const std::wstring& dataFolder);
  // Writes the list to "Tip.ini" and removes the records a longer list left
  // there; the file is replaced in one step so that the reply-check service
  // never reads half of it. False when it was not written.
  bool SaveQuestions(const std::wstring& dataFolder) const;
  // Appends a question just posted: today's date, no replies, its topic address.
  void AddQuestion(const std::wstring& title, int topicId);
  // Turns the assistance message reply into the assistance entry, replacing
  // an earlier one; never removes forum questions. Returns AnswersWaiting().
  bool ApplyAssistMessages(const std::wstring& replyText);
  // Takes in the replies the reply-check service found: a forum question
  // whose topic now has more posts than its count gets the new count, drawn
  // as new, and AnswersWaiting() is set. The assistance entry is never
  // touched. True when a count changed.
  bool ApplyPendingReplies(const std::vector<PendingReply>& replies);
  // The same for "TmpNewTips.txt" of dataFolder. The file stays where it is:
  // the notifier may still read it, and taking it twice changes nothing.
  bool TakePendingReplies(const std::wstring& dataFolder);
  void FreeQuestions();

  TipList& Items() { return items_; }
  const TipList& Items() const { return items_; }
  // Set once a message reply held messages; the "My question" button then lights up.
  bool AnswersWaiting() const { return answersWaiting_; }

  // The address to open for item: empty unless it is an http or https
  // address; the sign-in token is added to the assistance entry's address
  // here, so that it is never stored in "Tip.ini".
  std::wstring AddressToOpen(const TTipItem& item, const std::wstring& token) const;
  // By the entry's mark, never by its address: a forum may live under the
  // community site's address.
  bool IsAssistEntry(const TTipItem& item) const;

 private:
  ForumConstants forum_;
  std::wstring assistSite_;
  TipList items_;
  bool answersWaiting_ = false;
};

// Dates in "Tip.ini": Gregorian, in numbers, in the shape of the user's
// short date format (see FormatShortDate); older files read as well.
std::wstring UserShortDatePattern();
std::wstring FormatUserShortDate(double dayNumber);
std::optional<double> ParseUserShortDate(const std::wstring& text);

}  // namespace omk
