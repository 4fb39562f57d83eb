#pragma once
// The advertisement definition: a JSON object that describes groups of
// advertisement items (picture, title, hint, link, font, colours, layout and
// placement), with the records the reader keeps of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Bitmap32.h"
#include "platform/Json.h"

namespace omk {

// Layouts ("align"): picture left of the title, above it, title left of the
// picture, above it, picture only, title only.
enum AdLayout : int { alPictureLeft = 0, alPictureAbove, alTitleLeft, alTitleAbove, alPictureOnly, alTitleOnly };

// One advertisement item.
struct TagOrvelAdInfo {
  int index = 0;  // position in its group
  int align = 0;
  int frame = 0;
  std::wstring imgsrc;  // address of its PNG picture; not read for a title-only item
  int interval = 0;
  int life = 0;
  std::wstring link;
  std::wstring title;
  std::wstring tips;
  int left = 0, top = 0, right = 0, bottom = 0;  // "rect": its placement in the area
  int page = 0;                                  // its group's
  int kind = 0;                                  // its group's
  std::wstring fontname;
  int fontsize = 0;
  uint32_t fontcolor = 0;
  uint32_t fontcolorover = 0;
  Bitmap32 picture;         // once loaded or downloaded
  std::wstring localPath;   // where the picture is kept; empty when none can be
};

// One group of items.
struct TagOrvelAd {
  int index = 0;  // position in the definition
  int kind = 0;   // 1: only its first item is shown
  int page = 0;
  std::vector<std::unique_ptr<TagOrvelAdInfo>> items;
};

// What a definition says besides its groups.
struct AdDefinitionHead {
  std::wstring adcheckurl;
  std::wstring adid;
  std::wstring adlang;
  std::wstring adver;
  int adrefresh = 0;
};

// Reads the head and the groups of definition in order. onItem runs for each
// item as soon as it has been read (with its group), before the next is read.
// Returns true when the whole definition was read; a missing or unreadable
// member or a malformed colour ends the reading there, and what was read
// before stays in head and groups.
bool ReadAdDefinition(const JsonValue& definition, AdDefinitionHead& head,
                      std::vector<std::unique_ptr<TagOrvelAd>>& groups,
                      const std::function<void(TagOrvelAd& group, TagOrvelAdInfo& item)>& onItem);

// Whether the item is one the home page shows: in a group of kind 1 only
// its first item is.
bool IsAdItemShown(const TagOrvelAdInfo& item);

}  // namespace omk
