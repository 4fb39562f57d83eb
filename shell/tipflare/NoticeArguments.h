#pragma once
// The notifier's command line: one argument, "-" and the position of the
// question in "Tip.ini" in decimal, as the reply-check service starts it.
#include <optional>
#include <string>
#include <vector>

namespace omk {

// The position of "-N" (N at most nine decimal digits); nothing for any
// other command line.
std::optional<long long> NoticePosition(const std::vector<std::wstring>& arguments);

}  // namespace omk
