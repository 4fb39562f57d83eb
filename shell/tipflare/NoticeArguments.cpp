/*
 * Turns the notifier's single "-N" argument into a position, parsing digits by hand so that only
 * ASCII '0' to '9' count.
 */
#include "shell/tipflare/NoticeArguments.h"

namespace omk {

std::optional<long long> NoticePosition(const std::vector<std::wstring>& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  const std::wstring& a = arguments.front();
  // Lengths 2 to 10 allow one to nine digits, so the value stays below a billion; "-1000000000"
  // has 11 characters and is refused.
  if (a.size() < 2 || a.size() > 10 || a[0] != L'-') return std::nullopt;
  long long position = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] < L'0' || a[i] > L'9') return std::nullopt;
    position = position * 10 + (a[i] - L'0');
  }
  return position;
}

}  // namespace omk
