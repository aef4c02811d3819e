// The list view's commands in the real program: play through the Winamp
// double, the play count kept in the list file, copy text, the media list
// view restored at the next start, and the tree's counter reset.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "res/Resource.h"

using namespace e2e;

namespace {

class ListCommands : public testing::Test {
 protected:
  void SetUp() override {
    log = folder + L"\\player.log";
    SetEnvironmentVariableW(L"VEL_PLAYER_LOG", log.c_str());
    const std::string winamp = Narrow((ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe").c_str());
    WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
      r.playerWord = 0;  // Winamp, started from its path when it is not running
      lstrcpynA(r.winampPath, winamp.c_str(), sizeof r.winampPath);
    });
    music = WriteMusic(folder,
                       {{"Alpha", "Ann", "First", 1}, {"Bravo", "Bob", "First", 2}, {"Charlie", "Cid", "Second", 1}});
    std::string out;
    ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;
    const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
    ASSERT_EQ(lists.size(), 1u);
    listFile = lists[0];
  }
  void TearDown() override {
    CloseWinampDoubles();
    SetEnvironmentVariableW(L"VEL_PLAYER_LOG", nullptr);
  }

  // Starts the program; its frame and views.
  HWND Start(Program& program) {
    if (!program.Start(folder)) return nullptr;
    HWND frame = WaitForMainWindow(program.Pid());
    if (frame) views = ViewsOf(frame);
    return frame;
  }
  void Select(const std::string& text) {
    HTREEITEM item = nullptr;
    WaitUntil([&] { return (item = FindTreeItem(views.tree, text)) != nullptr; });
    ASSERT_NE(item, nullptr) << TreeDump(views.tree);
    SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
  int RowOf(const std::string& title) {
    for (int row = 0; row < ListItemCount(views.list); ++row)
      if (Contains(ListRowTexts(views.list, row), title)) return row;
    return -1;
  }
  std::vector<long> PlayCounts() {
    std::string dump;
    EXPECT_EQ(RunCli(folder, L"dump \"" + listFile + L"\"", &dump), 0) << dump;
    return JsonNumbers(dump, "play_count");
  }

  std::wstring folder = NewFolder();
  std::wstring log, music, listFile;
  Views views;
};

}  // namespace

// Play of a selected row reaches the player, its count is saved at exit,
// the media list view shows the same rows at the next start (MLV.RT), and
// the reset zeroes the counts.
TEST_F(ListCommands, PlayReachesWinampTheCountIsKeptAndTheViewComesBack) {
  Program program;
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(Select("First"));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 2; })) << TreeDump(views.tree);
  const int row = RowOf("Bravo");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(SelectRow(views.list, row));
  ASSERT_EQ(ListSelectedRows(views.list), std::vector<int>{row});
  Sleep(200);
  RECT area;
  GetWindowRect(frame, &area);
  EXPECT_TRUE(WriteBitmap(ScreenshotPath(L"e2e-list-rows.bmp"), area));

  // Play: the program starts the double and hands it the file.
  PostMessageW(frame, WM_COMMAND, ID_LIST_PLAY, 0);
  const std::string path = Narrow((music + L"\\Bravo.mp3").c_str());
  EXPECT_TRUE(WaitUntil([&] { return ReadBytes(log).find(HexOf(path)) != std::string::npos; }, 15000))
      << ReadBytes(log);
  AnswerBoxes(program.Pid(), IDOK, 500);
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  std::vector<long> counts = PlayCounts();
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts, (std::vector<long>{0, 1, 0}));  // Alpha, Bravo, Charlie

  // The next start shows the album again, then the reset zeroes the counts.
  Program again;
  frame = Start(again);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 2; }, 10000));
  EXPECT_GE(RowOf("Bravo"), 0);
  ASSERT_NO_FATAL_FAILURE(Select("music"));
  PostMessageW(frame, WM_COMMAND, ID_TREE_RESET_COUNTERS, 0);
  HWND question = WaitForDialog(again.Pid());
  ASSERT_NE(question, nullptr);
  EXPECT_NE(MessageText(question).find("music"), std::string::npos) << MessageText(question);
  AnswerMessageBox(question, IDYES);
  AnswerBoxes(again.Pid(), IDOK, 500);
  EXPECT_EQ(CloseAnswering(again, frame), std::vector<std::string>{});
  EXPECT_EQ(PlayCounts(), (std::vector<long>{0, 0, 0}));
}

// Plays the CLI counted (through the same Winamp double) are zeroed by the
// tree's counter reset, and the list file keeps the zeros.
TEST_F(ListCommands, CounterResetZeroesThePlayCountsInTheSavedList) {
  std::string out;
  ASSERT_EQ(RunCli(folder, L"play \"" + listFile + L"\"", &out), 0) << out;
  const std::string path = Narrow((music + L"\\Charlie.mp3").c_str());
  EXPECT_TRUE(WaitUntil([&] { return ReadBytes(log).find(HexOf(path)) != std::string::npos; })) << ReadBytes(log);
  ASSERT_EQ(PlayCounts(), (std::vector<long>{1, 1, 1}));

  Program program;
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(Select("music"));
  PostMessageW(frame, WM_COMMAND, ID_TREE_RESET_COUNTERS, 0);
  HWND question = WaitForDialog(program.Pid());
  ASSERT_NE(question, nullptr);
  EXPECT_NE(MessageText(question).find("music"), std::string::npos) << MessageText(question);
  AnswerMessageBox(question, IDYES);
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  EXPECT_EQ(PlayCounts(), (std::vector<long>{0, 0, 0}));
}

// Enter on playlist rows whose files are gone (the file check at start
// found them missing) says there is nothing to play, and hands the player
// nothing.
TEST_F(ListCommands, EnterOnRowsWhoseFilesAreGoneSaysThereIsNothingToPlay) {
  CMediaList list;
  ASSERT_EQ(list.items.Load(Narrow(listFile.c_str()).c_str()), kResultOk);
  CRefTable all, first;
  list.ReferToAll(&all);
  ASSERT_EQ(all.GetCount(), 3u);
  first.AddTail(all[0]);
  first.AddTail(all[1]);
  ASSERT_EQ(first.SaveFile(Narrow((folder + L"\\PLV.RT").c_str()).c_str()), kResultOk);
  ASSERT_TRUE(DeleteFileW((music + L"\\Alpha.mp3").c_str()));
  ASSERT_TRUE(DeleteFileW((music + L"\\Bravo.mp3").c_str()));

  Program program;
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.playList) == 2; }));
  ASSERT_TRUE(SelectRow(views.playList, 1));
  PostMessageW(views.playList, WM_KEYDOWN, VK_RETURN, 0);
  HWND box = WaitForMessageBox(program.Pid(), "再生するｱｲﾃﾑがありません。", 10000);
  ASSERT_NE(box, nullptr);
  Screenshot(frame, L"e2e-nothing-to-play.bmp");
  AnswerMessageBox(box, IDOK);
  EXPECT_EQ(ReadBytes(log), "");  // no player was started or told anything
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
}
