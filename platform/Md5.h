#pragma once
// MD5 digests (RFC 1321), written as 32 lower-case hexadecimal digits: the
// forum pairs an uploaded picture with its topic by this name.
#include <cstdint>
#include <string>
#include <string_view>

namespace omk {

class Md5 {
 public:
  Md5() { Reset(); }
  void Reset();
  void Update(const void* data, size_t length);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything given since the last Reset, as hexadecimal; the
  // object is reset afterwards.
  std::string FinishHex();

 private:
  void Transform(const uint8_t block[64]);
  uint32_t state_[4];
  uint64_t length_;  // bytes
  uint8_t buffer_[64];
};

std::string Md5Hex(std::string_view bytes);

}  // namespace omk
