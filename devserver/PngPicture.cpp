/*
 * Builds a minimal PNG in memory. Rows of 8-bit RGB pixels, each preceded by a zero filter byte,
 * are deflated with zlib's compress. The result is wrapped in the signature and the IHDR, IDAT and
 * IEND chunks. Each chunk is a big-endian length, then the type, the data and a CRC-32 taken over
 * type plus data.
 */
#include "devserver/PngPicture.h"

#include <zlib.h>

#include <vector>

namespace omk::dev {
namespace {

void PutU32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Linear blend of one colour channel across a row: with w=3, x=0,1,2 give ca, the midpoint and cb.
// With w=1 the divisor is 1, so the single pixel keeps the from colour.
uint8_t Mix(uint32_t a, uint32_t b, int shift, int x, int w) {
  int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
  return static_cast<uint8_t>(ca + (cb - ca) * x / (w > 1 ? w - 1 : 1));
}

}  // namespace

std::string MakeGradientPng(int width, int height, uint32_t from, uint32_t to) {
  // Sizes outside 1..4096 return the empty string that stands for failure, as does a failed
  // compress.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return {};
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      raw.push_back(Mix(from, to, 16, x, width));
      raw.push_back(Mix(from, to, 8, x, width));
      raw.push_back(Mix(from, to, 0, x, width));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
    return {};
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace omk::dev
