/*
 * Checks the handle holders. Moving a UniqueHandle leaves the source empty, Reset closes the
 * handle, and invalid values are reported as not valid. Put lets a registry call fill a
 * UniqueRegKey.
 */
#include "platform/win/Handles.h"

#include <gtest/gtest.h>

namespace omk {

TEST(Handles, ClosesOnceAndMovesOwnership) {
  UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(event.Valid());
  HANDLE raw = event.Get();
  UniqueHandle moved(std::move(event));
  EXPECT_FALSE(event.Valid());
  EXPECT_EQ(moved.Get(), raw);
  moved.Reset();
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(raw, &flags));  // closed
}

TEST(Handles, InvalidValuesAreNotClosed) {
  UniqueHandle file(CreateFileW(L"Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(file.Valid());
  UniqueFindHandle find;
  EXPECT_FALSE(find.Valid());
}

TEST(Handles, RegistryKeyReleasedWithHolder) {
  UniqueRegKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
  EXPECT_TRUE(key.Valid());
}

}  // namespace omk
