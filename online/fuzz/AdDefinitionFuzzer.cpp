// The advertisement's readers, fed any bytes: the definition with its
// colours, "Ad.txt", the picture file name and the drawing of each item read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/AdDefinition.h"
#include "online/AdDrawing.h"
#include "online/AdRequest.h"
#include "platform/Json.h"
#include "platform/TextCodec.h"

// Feeds the same bytes to the definition reader, the "Ad.txt" reader and the picture-name reader;
// a trap marks a broken rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  omk::AdDefinitionHead head;
  std::vector<std::unique_ptr<omk::TagOrvelAd>> groups;
  // Every item read must give a picture name with no separator, colon or "..". Its layout is drawn
  // with a 200 x 100 picture, a 50 x 14 title and 12 for the letter height, the same argument
  // order as in the drawing test.
  omk::ReadAdDefinition(omk::JsonDocument::Parse(bytes).Root(), head, groups,
                        [](omk::TagOrvelAd&, omk::TagOrvelAdInfo& item) {
                          const std::wstring name = omk::AdPictureFileName(item.imgsrc);
                          if (name.find_first_of(L"\\/:") != std::wstring::npos || name == L"..") __builtin_trap();
                          omk::AdLayoutDrawing(item.align,
                                               {item.left, item.top, item.right - item.left, item.bottom - item.top},
                                               true, 200, 100, 50, 14, 12);
                        });
  std::wstring script, version;
  omk::ReadAdConfig(bytes, &script, &version);
  // The whole input read as text and taken as a picture address must also give no separator,
  // colon, "." or "..".
  const std::wstring name = omk::AdPictureFileName(omk::Utf8ToWide(bytes));
  if (name.find_first_of(L"\\/:") != std::wstring::npos || name == L"." || name == L"..") __builtin_trap();
  return 0;
}
