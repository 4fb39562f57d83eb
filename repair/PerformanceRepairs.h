#pragma once
// The speed repairs: handing the work to the maker's cleaning product, and
// the memory and renew repairs.
#include <string>

namespace omk {

// The installation folder of the maker's cleaning product; empty when it is
// not installed or its folder is gone.
std::wstring SweepsuiteFolder();

}  // namespace omk
