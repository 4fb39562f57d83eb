// Registry helpers against Wine's real registry, in both views.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win/Registry.h"
#include "platform/tests/win/SystemTestSupport.h"
#include "platform/win/WindowsFacts.h"

namespace omk {
namespace {

// Every key the fixture tests use lies under this one key of HKEY_CURRENT_USER. Deleting its tree
// in SetUp and TearDown therefore clears any leftovers, including those from a test that stopped
// midway.
const wchar_t kBase[] = L"Software\\OrvelRepairTests";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteKeyTree(HKEY_CURRENT_USER, kBase); }
  void TearDown() override { RegDeleteKeyTree(HKEY_CURRENT_USER, kBase); }
  static std::wstring Path(const std::wstring& tail) { return std::wstring(kBase) + L"\\" + tail; }
  // Writes a value of any type straight through the API, not through the helpers. This lets the
  // tests check how the helpers read types they never write. An ASSERT failure here returns only
  // from this function, and the test still counts as failed.
  static void SetRaw(const std::wstring& path, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
};

TEST_F(RegistryTest, WritesAndReadsStringsAndNumbers) {
  const std::wstring path = Path(L"Values");
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, path));
  // Before the key exists, a string reads as empty and an integer reads as the given default.
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, path, L"Name"), L"");
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, path, L"Count", 42), 42);

  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, path, L"Name", L"Zoë \u4E2D"));
  // An empty value name writes the key's default value.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, path, L"", L"default value"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, path));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, path, L"Name"), L"Zoë \u4E2D");
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, path, L""), L"default value");

  // 0xFFFFFFFE stored as a DWORD reads back as -2, because its 32 bits are taken as a signed int.
  const DWORD number = 0xFFFFFFFE;
  SetRaw(path, L"Count", REG_DWORD, &number, sizeof(number));
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, path, L"Count", 42), -2);
  EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, path, L"Name", 42), 42);  // a string is not a number
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, path, L"Count"), L"");      // nor a number a string
  // REG_EXPAND_SZ is read as stored, with %SystemRoot% left unexpanded. sizeof includes the
  // closing zero, so the stored string is terminated.
  const wchar_t expand[] = L"%SystemRoot%\\x";
  SetRaw(path, L"Expand", REG_EXPAND_SZ, expand, sizeof(expand));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, path, L"Expand"), L"%SystemRoot%\\x");
}

TEST_F(RegistryTest, ReadsAnyTypeAsText) {
  const std::wstring path = Path(L"Text");
  const wchar_t binary[] = L"bin\0tail";
  SetRaw(path, L"Binary", REG_BINARY, binary, sizeof(binary));
  const wchar_t multi[] = L"one\0two\0";
  SetRaw(path, L"Multi", REG_MULTI_SZ, multi, sizeof(multi));
  // 600 characters and the two zeros that close a multi-string; the cases below expect this value
  // to read as empty text.
  std::wstring big(600, L'x');
  big.push_back(L'\0');
  big.push_back(L'\0');
  SetRaw(path, L"BigMulti", REG_MULTI_SZ, big.data(), static_cast<DWORD>(big.size() * sizeof(wchar_t)));
  const DWORD number = 7;
  SetRaw(path, L"Number", REG_DWORD, &number, sizeof(number));
  const wchar_t sz[] = L"plain";
  SetRaw(path, L"Sz", REG_SZ, sz, sizeof(sz));

  // Binary data reads as text up to its first zero, giving "bin". Each part of a multi-string ends
  // with CRLF. The large multi-string and the DWORD give empty text, and a missing value gives
  // empty text with true, because the key exists.
  const struct {
    const wchar_t* name;
    const wchar_t* text;
  } cases[] = {{L"Binary", L"bin"}, {L"Multi", L"one\r\ntwo\r\n"}, {L"BigMulti", L""},
               {L"Number", L""},    {L"Sz", L"plain"},               {L"Missing", L""}};
  for (const auto& c : cases) {
    // Starts stale so that a call which left the text unset would show. Every call, succeeding or
    // not, must overwrite it.
    std::wstring text = L"stale";
    EXPECT_TRUE(RegReadText(HKEY_CURRENT_USER, path, c.name, text)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
  std::wstring text = L"stale";
  // Only a missing key makes the call give false, and even then the text is cleared.
  EXPECT_FALSE(RegReadText(HKEY_CURRENT_USER, Path(L"NoSuchKey"), L"x", text));
  EXPECT_EQ(text, L"");
}

TEST_F(RegistryTest, DeletesValuesAndKeyTrees) {
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"A\\B\\C"), L"v", L"1"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"A\\B\\C\\D\\E"), L"v", L"2"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"A\\B"), L"keep", L"3"));

  // Deleting a value that is absent counts as success, but the key itself must exist.
  EXPECT_TRUE(RegDeleteValueIn(HKEY_CURRENT_USER, Path(L"A\\B"), L"absent"));
  EXPECT_FALSE(RegDeleteValueIn(HKEY_CURRENT_USER, Path(L"NoKey"), L"v"));
  EXPECT_TRUE(RegDeleteValueIn(HKEY_CURRENT_USER, Path(L"A\\B\\C"), L"v"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Path(L"A\\B\\C")));

  // Deleting C takes D and E with it, while its parent B and B's value stay.
  EXPECT_TRUE(RegDeleteKeyTree(HKEY_CURRENT_USER, Path(L"A\\B\\C")));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, Path(L"A\\B\\C")));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, Path(L"A\\B")));
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, Path(L"A\\B"), L"keep"), L"3");

  // An empty path, a path of blanks and a path whose parent is missing all give false.
  EXPECT_FALSE(RegDeleteKeyTree(HKEY_CURRENT_USER, L""));
  EXPECT_FALSE(RegDeleteKeyTree(HKEY_CURRENT_USER, L"   "));
  EXPECT_FALSE(RegDeleteKeyTree(HKEY_CURRENT_USER, Path(L"NoKey\\Child")));
}

TEST_F(RegistryTest, ListsKeyAndValueNames) {
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"List\\K1"), L"a", L"1"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"List\\K2"), L"a", L"1"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"List"), L"x", L"1"));
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, Path(L"List"), L"y", L"1"));
  // The list starts with a stale entry to show that each call replaces its output instead of
  // appending. The results are sorted so the checks do not depend on enumeration order.
  std::vector<std::wstring> names{L"stale"};
  ASSERT_TRUE(RegKeyNames(HKEY_CURRENT_USER, Path(L"List"), true, names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"K1", L"K2"}));
  ASSERT_TRUE(RegValueNames(HKEY_CURRENT_USER, Path(L"List"), false, names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"x", L"y"}));
  // A missing key gives false.
  EXPECT_FALSE(RegKeyNames(HKEY_CURRENT_USER, Path(L"None"), true, names));
}

// Where a value written through the helpers really is, looked at in each view.
bool ValueIn(REGSAM view, const std::wstring& path, const std::wstring& name) {
  UniqueRegKey key;
  // Adding KEY_WOW64_64KEY or KEY_WOW64_32KEY opens exactly one registry view, whatever this
  // program's own bitness. A key that cannot be opened counts as the value being absent.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return false;
  return RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// A plain SOFTWARE path written through the helpers lands in the 64-bit view only. Reading and
// deleting through the helpers find it there too.
TEST(RegistryViews, PlainPathsGoToThe64BitViewOn64BitWindows) {
  ASSERT_TRUE(IsWin64());
  const std::wstring path = L"SOFTWARE\\OrvelRepairViewTest";
  ASSERT_TRUE(RegWriteString(HKEY_LOCAL_MACHINE, path, L"Here", L"1"));
  EXPECT_TRUE(ValueIn(KEY_WOW64_64KEY, path, L"Here"));
  EXPECT_FALSE(ValueIn(KEY_WOW64_32KEY, path, L"Here"));
  EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, path, L"Here"), L"1");
  EXPECT_TRUE(RegDeleteKeyTree(HKEY_LOCAL_MACHINE, path));
  EXPECT_FALSE(ValueIn(KEY_WOW64_64KEY, path, L"Here"));
}

TEST(RegistryViews, Wow6432NodePathsFollowTheWindowsVersion) {
  // Any path naming "wow6432node" is subject to the rule; this one shows the
  // view it was opened in by where the value lands.
  const std::wstring marked = L"SOFTWARE\\OrvelRepairViewTest\\Wow6432NodeMarked";
  // The same path as it appears in the 64-bit view when it was opened in the 32-bit view.
  const std::wstring in32 = L"SOFTWARE\\WOW6432Node\\OrvelRepairViewTest\\Wow6432NodeMarked";
  // Windows 7: the 64-bit view.
  ASSERT_EQ(test::RunProbe(L"win7", L"regwrite \"" + marked + L"\" Seven 1"), 0);
  EXPECT_TRUE(ValueIn(KEY_WOW64_64KEY, marked, L"Seven"));
  EXPECT_FALSE(ValueIn(KEY_WOW64_64KEY, in32, L"Seven"));
  // Vista: the 32-bit view, which holds the 32-bit programs' branch.
  ASSERT_EQ(test::RunProbe(L"vista", L"regwrite \"" + marked + L"\" Vista 1"), 0);
  EXPECT_TRUE(ValueIn(KEY_WOW64_64KEY, in32, L"Vista"));
  EXPECT_FALSE(ValueIn(KEY_WOW64_64KEY, marked, L"Vista"));

  // The usual form reaches the 32-bit programs' branch under both versions.
  const std::wstring node = L"SOFTWARE\\WOW6432Node\\OrvelRepairViewTest";
  ASSERT_EQ(test::RunProbe(L"win7", L"regwrite \"" + node + L"\" Seven 1"), 0);
  ASSERT_EQ(test::RunProbe(L"vista", L"regwrite \"" + node + L"\" Vista 1"), 0);
  EXPECT_TRUE(ValueIn(KEY_WOW64_32KEY, L"SOFTWARE\\OrvelRepairViewTest", L"Seven"));
  EXPECT_TRUE(ValueIn(KEY_WOW64_32KEY, L"SOFTWARE\\OrvelRepairViewTest", L"Vista"));

  // Cleanup runs without a fixture and its results are not checked. It removes both the
  // WOW6432Node branch and the plain key.
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, node);
  RegDeleteKeyTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OrvelRepairViewTest");
}

}  // namespace
}  // namespace omk
