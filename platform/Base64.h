#pragma once
// Base64 (RFC 4648, standard alphabet, with padding).
#include <cstdint>
#include <string>
#include <string_view>

namespace omk {

std::string Base64Encode(std::string_view bytes);
// Returns false, leaving bytes unchanged, when text is not valid Base64.
bool Base64Decode(std::string_view text, std::string& bytes);

}  // namespace omk
