/*
 * Checks FormatVersionText, which writes major, then minor and release run together, then build:
 * (2, 0, 12, 3) gives "2.012.3". A second case ties the expected text to the product version
 * macros, so that case must change whenever those macros do.
 */
#include "platform/VersionText.h"

#include <gtest/gtest.h>

#include "product_version.h"

namespace omk {

TEST(VersionText, JoinsMinorAndRelease) {
  EXPECT_EQ(FormatVersionText(1, 4, 6, 65), L"1.46.65");
  EXPECT_EQ(FormatVersionText(2, 0, 12, 3), L"2.012.3");
  EXPECT_EQ(FormatVersionText(0, 0, 0, 0), L"0.00.0");
}

TEST(VersionText, ComesFromTheProductVersion) {
  EXPECT_EQ(FormatVersionText(OMK_VERSION_MAJOR, OMK_VERSION_MINOR, OMK_VERSION_RELEASE, OMK_VERSION_BUILD),
            L"1.46.65");
}

}  // namespace omk
