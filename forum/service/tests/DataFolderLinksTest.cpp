// The reply check touches the user's data folder only as the user at the
// console and never through a junction: a user who replaced the folder by a
// junction must not make the service (LocalSystem) read or write somewhere
// else. The junction is laid out before the run by make_link_layout.sh (Wine
// shows file links as plain files, so only the folder's is tried here).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forum/service/UCheckServer.h"
#include "platform/tests/win/WinePath.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/TextFile.h"

namespace omk {
namespace {

constexpr wchar_t kDataKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";
const char kNewReply[] = R"({"msg":"get_topic_info_complete","topics":[{"id":101,"posts":3}]})";

void SetDataPath(const std::wstring& folder) {
  UniqueRegKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDataKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key.Get(), L"Data Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  return LoadFileBytes(path, bytes) ? bytes : "<missing>";
}

void WriteOneQuestion(const std::wstring& tip_ini) {
  ProfileIni tips(tip_ini);
  tips.WriteString(L"Tip0", L"ID", L"101");
  tips.WriteString(L"Tip0", L"ReplayNum", L"1");
  tips.WriteString(L"TipList", L"TipCount", L"1");
}

class DataFolderLinks : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GetFileAttributesW((root_ + L"\\linked-data").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u)
        << "the link layout is made by make_link_layout.sh before the run";
    DeleteFileW((root_ + L"\\data\\TmpNewTips.txt").c_str());
  }

  // One check of a service whose data folder is folder: the topic lists it
  // sent, after answering each with kNewReply.
  std::vector<std::wstring> Check(const std::wstring& folder,
                                  TOrvelMendkitTip::UserTokenSource user = ConsoleUserToken) {
    SetDataPath(folder);
    std::vector<std::wstring> sent;
    TOrvelMendkitTip tip(
        L"C:\\no notifier here\\",
        [&sent](const std::wstring& ids, std::function<void(const std::string&)> done) {
          sent.push_back(ids);
          done(kNewReply);
        },
        std::move(user));
    tip.RunCheck();
    return sent;
  }

  const std::wstring root_ = test::WinePath(OMK_LINK_LAYOUT);
};

TEST_F(DataFolderLinks, AFolderReplacedByAJunctionIsNeitherReadNorWritten) {
  WriteOneQuestion(root_ + L"\\elsewhere\\Tip.ini");
  EXPECT_TRUE(Check(root_ + L"\\linked-data\\").empty());
  EXPECT_EQ(Bytes(root_ + L"\\elsewhere\\TmpNewTips.txt"), "<missing>");
}

TEST_F(DataFolderLinks, AnOrdinaryFolderIsReadAndWritten) {
  const std::wstring data = root_ + L"\\data\\";
  WriteOneQuestion(data + L"Tip.ini");
  EXPECT_EQ(Check(data), std::vector<std::wstring>{L"101"});
  EXPECT_EQ(Bytes(data + L"TmpNewTips.txt"), "101=3\r\n");
}

TEST_F(DataFolderLinks, WithNobodyAtTheConsoleNothingIsReadOrWritten) {
  const std::wstring data = root_ + L"\\data\\";
  WriteOneQuestion(data + L"Tip.ini");
  EXPECT_TRUE(Check(data, [] { return UniqueHandle(); }).empty());
  EXPECT_EQ(Bytes(data + L"TmpNewTips.txt"), "<missing>");
}

}  // namespace
}  // namespace omk
