/*
 * Checks that ForumConstantsFrom carries the build's access key and password, and that the
 * interface and topic addresses are formed by appending fixed paths to forumBase.
 */
#include "forum/ForumConstants.h"

#include <gtest/gtest.h>

namespace omk {

TEST(ForumConstantsTest, AddressesAndTheBuildsValues) {
  ForumConstants c = ForumConstantsFrom(BuildServerSettings());
  EXPECT_EQ(c.accessKey, L"e755ae877826fe1449bba74947f65aba");
  EXPECT_EQ(c.fallbackPassword, L"Tnpw508");
  c.forumBase = L"http://forum.example";
  EXPECT_EQ(InterfaceAddress(c), L"http://forum.example/ovpe_interface.php");
  EXPECT_EQ(TopicAddress(c, 4711), L"http://forum.example/index.php?/topic/4711-");
}

}  // namespace omk
