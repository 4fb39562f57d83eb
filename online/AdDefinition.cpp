/*
 * Reads the advertisement JSON into an AdDefinitionHead and groups of items, using small typed
 * readers that each fail on a missing or wrong-typed member. ReadAdDefinition reads the head, then
 * each group, then that group's items. It appends each group before its items are read and each
 * item before onItem sees it, so a failure part way keeps everything read before it.
 */
#include "online/AdDefinition.h"

#include <climits>

#include "online/AdColor.h"

namespace omk {

namespace {

bool ReadText(const JsonValue& object, const char* member, std::wstring* out) {
  JsonValue value = object[member];
  // Only missing members, null, objects and arrays are refused; any other scalar goes to AsText.
  if (!value.Exists() || value.IsNull() || value.IsObject() || value.IsArray()) return false;
  *out = value.AsText();
  return true;
}

bool ReadInt(const JsonValue& object, const char* member, int* out) {
  JsonValue value = object[member];
  // An integer that cannot be read gives either default back.
  const int first = value.AsInteger(INT_MIN), second = value.AsInteger(INT_MAX);
  if (first != second) return false;
  *out = first;
  return true;
}

bool ReadColor(const JsonValue& object, const char* member, uint32_t* out) {
  std::wstring text;
  // ReadAdColor runs only on text that was read; an empty string makes the colour 0.
  return ReadText(object, member, &text) && ReadAdColor(text, out);
}

bool ReadItem(const JsonValue& o, TagOrvelAdInfo& item) {
  if (!ReadInt(o, "align", &item.align) || !ReadInt(o, "frame", &item.frame) || !ReadText(o, "title", &item.title) ||
      !ReadText(o, "tips", &item.tips) || !ReadText(o, "link", &item.link))
    return false;
  // Only a title-only item may lack imgsrc; every other align value, unknown ones included,
  // requires it.
  if (item.align != alTitleOnly && !ReadText(o, "imgsrc", &item.imgsrc)) return false;
  if (!ReadColor(o, "fontcolor", &item.fontcolor) || !ReadColor(o, "fontcolorover", &item.fontcolorover) ||
      !ReadText(o, "fontname", &item.fontname) || !ReadInt(o, "fontsize", &item.fontsize) ||
      !ReadInt(o, "interval", &item.interval) || !ReadInt(o, "life", &item.life))
    return false;
  JsonValue rect = o["rect"];
  // rect must be an object holding all four edges.
  return rect.IsObject() && ReadInt(rect, "left", &item.left) && ReadInt(rect, "top", &item.top) &&
         ReadInt(rect, "right", &item.right) && ReadInt(rect, "bottom", &item.bottom);
}

}  // namespace

bool ReadAdDefinition(const JsonValue& definition, AdDefinitionHead& head,
                      std::vector<std::unique_ptr<TagOrvelAd>>& groups,
                      const std::function<void(TagOrvelAd& group, TagOrvelAdInfo& item)>& onItem) {
  if (!definition.IsObject()) return false;
  if (!ReadText(definition, "adcheckurl", &head.adcheckurl) || !ReadText(definition, "adid", &head.adid) ||
      !ReadText(definition, "adlang", &head.adlang) || !ReadText(definition, "adver", &head.adver) ||
      !ReadInt(definition, "adrefresh", &head.adrefresh))
    return false;
  JsonValue list = definition["adgroup"];
  if (!list.IsArray()) return false;
  // groups is appended to, not cleared, so entries already in it stay in front of the new ones.
  for (size_t g = 0; g < list.Count(); ++g) {
    JsonValue source = list.At(g);
    auto group = std::make_unique<TagOrvelAd>();
    group->index = static_cast<int>(g);
    JsonValue items = source["adinfo"];
    if (!ReadInt(source, "kind", &group->kind) || !ReadInt(source, "page", &group->page) || !items.IsArray())
      return false;
    // The group is stored before its items are read, so a failing item leaves the group holding
    // the items read so far.
    TagOrvelAd& kept = *groups.emplace_back(std::move(group));
    for (size_t i = 0; i < items.Count(); ++i) {
      auto item = std::make_unique<TagOrvelAdInfo>();
      item->index = static_cast<int>(i);
      // Each item copies its group's kind and page, which IsAdItemShown relies on.
      item->kind = kept.kind;
      item->page = kept.page;
      if (!ReadItem(items.At(i), *item)) return false;
      TagOrvelAdInfo& keptItem = *kept.items.emplace_back(std::move(item));
      if (onItem) onItem(kept, keptItem);
    }
  }
  return true;
}

// Example: in a kind-1 group only the item at index 0 is shown; in groups of any other kind every
// item is.
bool IsAdItemShown(const TagOrvelAdInfo& item) { return item.kind != 1 || item.index == 0; }

}  // namespace omk
