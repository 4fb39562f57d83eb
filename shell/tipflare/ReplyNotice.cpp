/*
 * Picks the question at the given position and counts the other questions with news.
 * LoadReplyNotice reads the findings, then "Tip.ini" through the service's reader so the positions
 * match its own, and passes both to ChooseReplyNotice. Only a chosen notice gets the question's
 * address from the file.
 */
#include "shell/tipflare/ReplyNotice.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "forum/PendingRepliesFile.h"
#include "forum/service/ServiceTipList.h"
#include "platform/win/ProfileIni.h"

namespace omk {

std::optional<ReplyNotice> ChooseReplyNotice(const TipList& records, const std::vector<PendingReply>& replies,
                                             long long position) {
  // Checked before indexing: -1 or a position equal to records.size() gives nothing.
  if (position < 0 || position >= static_cast<long long>(records.size())) return std::nullopt;
  std::map<int32_t, int32_t> posts;  // the highest count found for each topic
  // operator[] inserts 0 first, so a topic listed as 102=1 and then 102=6 keeps 6.
  for (const PendingReply& r : replies) posts[r.topicId] = std::max(posts[r.topicId], r.posts);
  auto postsOf = [&](const TTipItem& item) -> std::optional<int32_t> {
    auto it = posts.find(item.ID);
    // The count must strictly pass ReplayNum; a finding of 2 against ReplayNum 2 is no news.
    if (it == posts.end() || it->second <= item.ReplayNum) return std::nullopt;
    return it->second;
  };
  const TTipItem& chosen = *records[static_cast<size_t>(position)];
  std::optional<int32_t> chosenPosts = postsOf(chosen);
  if (!chosenPosts) return std::nullopt;
  ReplyNotice notice;
  notice.position = position;
  notice.question = chosen;
  notice.posts = *chosenPosts;
  for (size_t i = 0; i < records.size(); ++i)
    if (static_cast<long long>(i) != position && postsOf(*records[i])) ++notice.more;
  return notice;
}

std::optional<ReplyNotice> LoadReplyNotice(const std::wstring& dataFolder, long long position) {
  std::vector<PendingReply> replies;
  // An empty folder or findings that fail to load end here, before "Tip.ini" is opened.
  if (dataFolder.empty() || !LoadPendingReplies(dataFolder, &replies)) return std::nullopt;
  const ProfileIni ini(dataFolder + L"Tip.ini");
  // The service's own reading: the positions are the ones it counted.
  TipList records = ReadServiceTipList(ini);
  std::optional<ReplyNotice> notice = ChooseReplyNotice(records, replies, position);
  // Read from section "Tip<position>"; it stays empty when that section has no TipUrl.
  if (notice) notice->question.TipUrl = ini.ReadString(L"Tip" + std::to_wstring(position), L"TipUrl", L"");
  return notice;
}

}  // namespace omk
