/*
 * Turns the main program's JSON message reply into one assistance entry for My questions. The
 * reply count is the number of messages, and the other fields come from the last message.
 */
#include "forum/AssistEntry.h"

#include "forum/TipDate.h"
#include "platform/Json.h"
#include "platform/TextCodec.h"

namespace omk {

std::optional<TTipItem> ReadAssistEntry(const std::wstring& replyText, bool* answersWaiting) {
  JsonDocument doc = JsonDocument::ParseStrict(WideToUtf8(replyText));
  // The wide reply is re-encoded as UTF-8 for the strict parser. A "code" that reads as zero gives
  // no entry.
  if (!doc.IsObject() || doc.Root().ReadInteger("code") == 0) return std::nullopt;
  JsonValue meg = doc["meg"];
  if (!meg.IsArray() || meg.Count() == 0) return std::nullopt;
  TTipItem entry;
  entry.IsAssist = true;
  entry.ReplayNum = static_cast<int32_t>(meg.Count());
  // Each pass overwrites title, address, date and id, so the last message's values remain. Any
  // message that is not an object, or has an unreadable date, discards the whole entry.
  for (size_t i = 0; i < meg.Count(); ++i) {
    JsonValue message = meg.At(i);
    *answersWaiting = true;
    if (!message.IsObject()) return std::nullopt;
    entry.Title = message.ReadText("topic_title");
    entry.NewReplies = true;
    entry.TipUrl = message.ReadText("topic_url");
    std::optional<double> date = ParseSiteDateTime(message.ReadText("topic_create_date"));
    if (!date) return std::nullopt;
    entry.Date = *date;
    entry.ID = message.ReadInteger("topic_id");
  }
  return entry;
}

}  // namespace omk
