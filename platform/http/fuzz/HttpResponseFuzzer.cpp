// Feeds arbitrary server replies to the reply reader, whole and cut at every
// tenth position, as they would arrive over a connection.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/HttpResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  for (size_t cut = 0; cut <= size; cut += (cut + 10 <= size || cut == size) ? 10 : size - cut) {
    for (bool closed : {false, true}) {
      const omk::HttpResponse r = omk::ParseHttpResponse(raw.substr(0, cut), closed);
      if (r.body.size() > cut) std::abort();
      if (r.complete && (r.malformed || r.status < 200)) std::abort();
    }
    if (cut == size) break;
  }
  return 0;
}
