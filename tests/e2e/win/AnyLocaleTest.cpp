// The program under any system code page: its own files open by their
// whole names, so a TEMP folder and a list file named in Japanese load
// where the system's code page is not 932, and a catalogue folder whose
// name code page 932 lacks (a user's folder on a Western system) still
// holds the relative TEMP folder's lists. The test run starts this file's
// tests once more under a C locale (LC_ALL=C.UTF-8: code page 1252).
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "support/AudioFixtures.h"

using namespace e2e;

namespace {

// The run under the C locale says which code page it is meant to have, so
// that a run that did not get it fails instead of proving nothing.
void ExpectTheIntendedCodePage() {
  wchar_t wanted[16] = {};
  if (GetEnvironmentVariableW(L"VEL_EXPECT_CODE_PAGE", wanted, 16) > 0) {
    EXPECT_EQ(GetACP(), std::wcstoul(wanted, nullptr, 10));
  }
}

}  // namespace

TEST(AnyLocale, AListWithAJapaneseNameInAJapaneseTempFolderLoads) {
  ExpectTheIntendedCodePage();
  const std::wstring folder = NewFolder();
  const std::wstring temp = folder + L"\\一覧表";  // 表 ends in byte 5C in code page 932
  ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
  WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
    const std::string path = Narrow(temp.c_str());
    lstrcpynA(r.tempFolder, path.c_str(), sizeof r.tempFolder);
  });
  const std::wstring music = folder + L"\\音楽";
  ASSERT_TRUE(CreateDirectoryW(music.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(music + L"\\朝.mp3", Mp3File("朝", "青", "空", 1)));
  std::string out;
  ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
  ASSERT_EQ(FilesEndingIn(temp, L".MLF"), std::vector<std::wstring>{temp + L"\\音楽.MLF"});

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  EXPECT_TRUE(WaitUntil([&] { return FindTreeItem(views.tree, "音楽") != nullptr; }, 10000)) << TreeDump(views.tree);
  EXPECT_EQ(AnswerBoxes(program.Pid(), IDOK, 1000), std::vector<std::string>{}) << "no file error at the start";
  // The list's group shows its item by name.
  HTREEITEM album = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (album = FindTreeItem(views.tree, "空")) != nullptr; })) << TreeDump(views.tree);
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(album));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 1; }));
  EXPECT_TRUE(Contains(ListRowTexts(views.list, 0), "朝"));
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}

// The default TEMP folder is relative ("Temp"): it lies in the program's
// current folder, here one named in letters code page 932 lacks. The
// catalogue is made in a folder of plain name and moved there.
TEST(AnyLocale, TheRelativeTempFolderOfAFolderNamedOutsideCodePage932Loads) {
  ExpectTheIntendedCodePage();
  const std::wstring stage = NewFolder();
  ASSERT_TRUE(CreateDirectoryW((stage + L"\\Temp").c_str(), nullptr));
  WriteCatalogueSettings(stage, [](SystemDataRecord& r) { lstrcpynA(r.tempFolder, "Temp", sizeof r.tempFolder); });
  const std::wstring music = stage + L"\\音楽";
  ASSERT_TRUE(CreateDirectoryW(music.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(music + L"\\朝.mp3", Mp3File("朝", "青", "空", 1)));
  std::string out;
  ASSERT_EQ(RunCli(stage, L"scan -q \"" + music + L"\"", &out), 0) << out;
  ASSERT_EQ(FilesEndingIn(stage + L"\\Temp", L".MLF").size(), 1u) << out;
  const std::wstring folder = NewFolder() + L"\\Bj\u00f6rk Zo\u00eb";
  ASSERT_TRUE(MoveFileW(stage.c_str(), folder.c_str()));

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  const Views views = ViewsOf(frame);
  EXPECT_TRUE(WaitUntil([&] { return FindTreeItem(views.tree, "音楽") != nullptr; }, 10000)) << TreeDump(views.tree);
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}
