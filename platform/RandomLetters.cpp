#include "platform/RandomLetters.h"

#include <chrono>
#include <random>

namespace omk {

std::wstring RandomLetters(int count) {
  if (count <= 0) return {};
  // One generator per thread, seeded once from the system's entropy and the
  // clock: reseeding from the clock at every call would hand out the same
  // letters to calls made within one clock tick.
  thread_local std::mt19937 generator([] {
    std::random_device device;
    std::seed_seq seed{device(), device(),
                       static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
    return std::mt19937(seed);
  }());
  std::uniform_int_distribution<int> letter(0, 25);
  std::wstring out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(static_cast<wchar_t>(L'a' + letter(generator)));
  return out;
}

}  // namespace omk
