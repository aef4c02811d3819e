// The frame with its views: what it tells them when it opens, and how it
// answers them (presence check, recheck, forced recheck, play, busy).

#include <gtest/gtest.h>

#include "FrameFixtures.h"
#include "catalogue/MediaItem.h"
#include "player/PlayDispatch.h"
#include "ui/Text.h"

namespace {

// The tests send the frame the same window message its views use and judge it by the returned
// answer, the lists' contents and the recorded `told` entries. `library` and `settings` come from
// the base fixture. The media lists have to be stored before `Open`, because the frame takes them
// in while it opens.
class MainFrameNotifyTest : public FrameTest {
 protected:
  // Sent, not posted: the call returns once the frame has dealt with the code, so the record may
  // live on the caller's stack and the result is the frame's own answer.
  LRESULT Notify(CMainFrame& frame, int code, void* record) {
    return SendMessageW(frame.hwnd(), WM_VIEW_NOTIFY, code, reinterpret_cast<LPARAM>(record));
  }
  // Recheck (or forced recheck) of the collection's first list; the answer.
  LRESULT Recheck(TestFrame& frame, int code) {
    // `front()` needs at least one list in the collection, so a test stores a list before it opens
    // the frame and calls this.
    ItemsRecord record{&frame.Collection().lists().front(), nullptr, nullptr};
    return Notify(frame, code, &record);
  }
  // Counts the items with at least one bit of `flag` set. `GetNext` returns the item at the
  // position and moves the position on, which is why the loop has no step of its own.
  static int CountFlagged(CMediaList& list, std::uint32_t flag) {
    int count = 0;
    for (ItemPosition at = list.items.GetHeadPosition(); !list.items.IsEnd(at);)
      count += (list.items.GetNext(at).record.flags & flag) != 0;
    return count;
  }
};

// One call of the shell-open callback, kept as copies so that it can be compared after the call. A
// null parameter pointer is stored as an empty string.
struct Opened {
  std::string file, parameters;
};

}  // namespace

TEST_F(MainFrameNotifyTest, CreationTellsEachViewInOrderAndPlacesEveryLoadedList) {
  library.AddSong("a.mp3", "一");
  library.StoreList("first.MLF");
  library.AddSong("b.mp3", "二");
  library.StoreList("second.MLF");
  auto frame = Open();

  ASSERT_EQ(frame->Collection().lists().size(), 2u);
  EXPECT_EQ(frame->Notifier().Window(CViewNotifier::kFrame), frame->hwnd());

  using S = CViewNotifier;
  // The expected sequence of slot and code. The tree, list, playlist and combo get code 0, the two
  // list views get code 3 straight after their 0, then the tree gets code 1 once per loaded list
  // (two here) and code 2 last. Storing a third list would add another {kTree, 1} before the final
  // 2.
  const std::vector<std::pair<S::Slot, int>> expected = {{S::kTree, 0},     {S::kList, 0},     {S::kList, 3},
                                                         {S::kPlayList, 0}, {S::kPlayList, 3}, {S::kPlayListCombo, 0},
                                                         {S::kTree, 1},     {S::kTree, 1},     {S::kTree, 2}};
  // Fatal on a mismatch, because the loop and the fixed indexes below would read past the end of a
  // shorter record.
  ASSERT_EQ(frame->told.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(frame->told[i].slot, expected[i].first) << i;
    EXPECT_EQ(frame->told[i].code, expected[i].second) << i;
  }
  // The records: each list view's id and its own column block, the combo's
  // plain 3, the lists in collection order.
  const auto& t = frame->told;
  EXPECT_EQ(t[1].id, ViewId::kMediaList);
  EXPECT_EQ(t[2].columns, settings.record.mediaListColumns);
  EXPECT_EQ(t[3].id, ViewId::kPlayList);
  EXPECT_EQ(t[4].columns, settings.record.playListColumns);
  EXPECT_EQ(t[5].record, 3);
  // Addresses are compared, not contents: the tree must be given the collection's own list
  // objects. The post-increment checks t[6] against the first list and leaves the iterator on the
  // second for t[7].
  auto list = frame->Collection().lists().begin();
  EXPECT_EQ(t[6].list, &*list++);
  EXPECT_EQ(t[7].list, &*list);
}

TEST_F(MainFrameNotifyTest, WhileBusyEveryJobIsRefusedAndTheViewsAreToldSo) {
  library.AddSong("a.mp3", "一");
  library.StoreList("a.MLF");
  auto frame = Open();
  CRefTable items;
  frame->Collection().lists().front().ReferToAll(&items);
  // The record names the working list, while the items it refers to belong to the collection's
  // first list. It is used twice: refused as busy here and failed further down.
  ItemsRecord check{&frame->WorkingList(), &items, nullptr};
  EXPECT_FALSE(frame->IsBusy());
  EXPECT_EQ(Notify(*frame, ViewNotifyCode::kIsBusy, nullptr), ViewNotifyAnswer::kDone);
  {
    // The list counts as busy for the life of this object, so the closing brace ends the state
    // before the next part begins.
    BusyList busy(frame->WorkingList());
    EXPECT_TRUE(frame->IsBusy());
    EXPECT_EQ(Notify(*frame, ViewNotifyCode::kIsBusy, nullptr), ViewNotifyAnswer::kBusy);
    EXPECT_EQ(Notify(*frame, ViewNotifyCode::kPresenceCheck, &check), ViewNotifyAnswer::kBusy);
    EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kRecheck), ViewNotifyAnswer::kBusy);
    EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kForcedRecheck), ViewNotifyAnswer::kBusy);
  }
  // Any list of the collection counts too.
  {
    BusyList busy(frame->Collection().lists().front());
    EXPECT_TRUE(frame->IsBusy());
    EXPECT_EQ(Notify(*frame, ViewNotifyCode::kIsBusy, nullptr), ViewNotifyAnswer::kBusy);
  }
  // A refused forced recheck must leave nothing behind: a mark set before the busy test would
  // still be on the items here.
  EXPECT_EQ(CountFlagged(frame->Collection().lists().front(), ItemFlag::kRereadRequested), 0);

  // A job that does not start answers 2, and leaves no mark.
  frame->refuseJobs = true;
  // The same record that was answered with kBusy above now gives kFailed, so a view can tell "try
  // later" from "did not start".
  EXPECT_EQ(Notify(*frame, ViewNotifyCode::kPresenceCheck, &check), ViewNotifyAnswer::kFailed);
  EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kForcedRecheck), ViewNotifyAnswer::kFailed);
  EXPECT_EQ(CountFlagged(frame->Collection().lists().front(), ItemFlag::kRereadRequested), 0);
  EXPECT_FALSE(frame->IsBusy());
  // A code the frame does not know and a context menu code with a null record both get kFailed,
  // not kDone.
  EXPECT_EQ(Notify(*frame, 99, nullptr), ViewNotifyAnswer::kFailed);
  EXPECT_EQ(Notify(*frame, ViewNotifyCode::kContextMenu, nullptr), ViewNotifyAnswer::kFailed);
}

TEST_F(MainFrameNotifyTest, PresenceCheckMarksMissingFilesAndShowsItsEndInTheStatusBar) {
  library.AddSong("a.mp3", "一");
  library.AddSong("b.mp3", "二");
  library.StoreList("a.MLF");
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  CRefTable items;
  list.ReferToAll(&items);
  // Deleted after the list was loaded, so the list still holds both items and the check has one
  // missing file of two to find.
  DeleteFileW(WideOf(library.music.Join("b.mp3")).c_str());
  ItemsRecord check{&frame->WorkingList(), &items, nullptr};
  ShowWindow(frame->tree.hwnd(), SW_SHOWNA);  // a hidden window gathers no update region
  // Showing the tree has just made it due for painting. Clearing that region first means the
  // update region found at the end can come from the check alone.
  ValidateRect(frame->tree.hwnd(), nullptr);
  // The results are read straight after this call with no message pumping, so the check has to be
  // finished by the time the answer comes back.
  EXPECT_EQ(Notify(*frame, ViewNotifyCode::kPresenceCheck, &check), ViewNotifyAnswer::kDone);
  // The check was given the working list, yet the mark is looked for in the collection's list: it
  // gets there through the references in `items`.
  EXPECT_EQ(CountFlagged(list, ItemFlag::kMissing), 1);
  EXPECT_EQ(ui::Narrow(frame->StatusBar().Text(0).c_str()), "ﾌｧｲﾙﾁｪｯｸ完了");
  EXPECT_FALSE(frame->IsBusy());
  // The tree draws its groups' check state from the items: it is redrawn.
  EXPECT_TRUE(GetUpdateRect(frame->tree.hwnd(), nullptr, FALSE));
}

// The three outcomes of a recheck, each with its question; Yes opens the
// log in notepad, with the path quoted.
TEST_F(MainFrameNotifyTest, RecheckAsksByTheJobResultAndOnlySuccessReplacesTheList) {
  // One row per outcome: what is changed on disk, the answer the view gets, the question shown and
  // the user's reply to it. The reply decides whether the log is opened and has no effect on the
  // answer, as the two kYes rows show with kDone and kFailed.
  struct Case {
    const char* name;
    int change;  // 0 a file added, 1 the folder removed, 2 every file removed
    LRESULT answer;
    const char* question;
    platform::MessageAnswer reply;
  } cases[] = {
      {"added", 0, ViewNotifyAnswer::kDone,
       "ﾒﾃﾞｨｱﾘｽﾄの修正に成功しました。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?",
       platform::MessageAnswer::kYes},
      {"folder gone", 1, ViewNotifyAnswer::kFailed,
       "既に削除されているか、ﾒﾃﾞｨｱが挿入されていません。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?",
       platform::MessageAnswer::kNo},
      {"no files", 2, ViewNotifyAnswer::kFailed,
       "ﾒﾃﾞｨｱﾘｽﾄの修正に失敗しました。\nｴﾗｰﾛｸﾞは、TEMPﾌｫﾙﾀﾞ内のLog.txtです。ここで表示しますか?",
       platform::MessageAnswer::kYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A library for each case, since the cases delete files and even the folder. `UseIn` has to
    // come before `Open`, so that the settings point to this library when the frame loads.
    Library lib;
    lib.UseIn(settings);
    lib.AddSong("a.mp3", "一");
    lib.AddSong("b.mp3", "二");
    lib.StoreList("a.MLF");
    auto frame = Open();
    std::vector<Opened> opened;
    frame->SetShellOpen([&](const char* file, const char* parameters) {
      opened.push_back({file, parameters ? parameters : ""});
      // By the convention of ShellExecute, a value above 32 means the program was started; 42 is
      // simply such a value.
      return 42;
    });
    if (c.change == 0) lib.AddSong("c.mp3", "三");
    if (c.change >= 1) {
      DeleteFileW(WideOf(lib.music.Join("a.mp3")).c_str());
      DeleteFileW(WideOf(lib.music.Join("b.mp3")).c_str());
    }
    // RemoveDirectoryW removes empty folders only, so the two files have to be deleted before
    // this. In case 2 the folder stays, which separates "no files" from "folder gone".
    if (c.change == 1) RemoveDirectoryW(WideOf(lib.music.path()).c_str());
    RecordingMessages messages;
    messages.answers.push_back(c.reply);
    frame->silentRecheck = c.change != 0;  // the fatal report of a failed job would wait for OK
    // Drops what was told while the frame opened, so that the code sequences below hold the
    // recheck's notifications alone.
    frame->told.clear();

    EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kRecheck), c.answer);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, c.question);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kQuestion);
    CMediaList& list = frame->Collection().lists().front();
    // With c.mp3 added the new result has 3 items. In the failed cases the list keeps its 2 items
    // although both files are gone from disk: a failed recheck must not empty the user's list.
    EXPECT_EQ(list.items.GetCount(), c.change == 0 ? 3u : 2u);
    EXPECT_EQ(list.items.IsModified(), c.change == 0);
    // The recheck works in the working list, which must be empty again after success and failure
    // alike.
    EXPECT_EQ(frame->WorkingList().items.GetCount(), 0u);
    EXPECT_FALSE(frame->IsBusy());
    // The log is written in all three cases, also when the user answers No and it is not opened.
    EXPECT_FALSE(lib.temp.ReadFile("Log.txt").empty());
    if (c.reply == platform::MessageAnswer::kYes) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].file, "notepad");
      EXPECT_EQ(opened[0].parameters, "\"" + lib.temp.Join("Log.txt") + "\"");
    } else {
      EXPECT_TRUE(opened.empty());
    }
    // Before the items are replaced, the list views note their rows and drop
    // that list's; nothing is told to them when the list stays.
    if (c.change == 0) {
      // 16 comes before 13: the rows have to be noted while the views still have them. Entry 1 is
      // therefore the 13, and its record names the list being replaced.
      EXPECT_EQ(frame->CodesTo(CViewNotifier::kList), (std::vector<int>{16, 13}));
      EXPECT_EQ(frame->CodesTo(CViewNotifier::kPlayList), (std::vector<int>{16, 13}));
      EXPECT_EQ(frame->ToldTo(CViewNotifier::kList)[1].list, &list);
    } else {
      EXPECT_TRUE(frame->CodesTo(CViewNotifier::kList).empty());
    }
    // Ends the frame while `opened` and `messages` still exist. Both are declared after it and
    // would otherwise be destroyed first, leaving the frame with a callback that refers to a dead
    // vector.
    frame.reset();
  }
}

TEST_F(MainFrameNotifyTest, TheForcedMarkGoesOnTheCopyOnly) {
  library.AddSong("a.mp3", "一");
  library.AddSong("b.mp3", "二");
  library.StoreList("a.MLF");
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  RecordingMessages messages;
  frame->silentRecheck = true;
  // A forced recheck whose folder has gone fails: the list keeps no mark.
  const std::string moved = library.music.path() + "x";
  // Renamed, not deleted, so that the same files can be put back for the second half of the test.
  ASSERT_TRUE(MoveFileW(WideOf(library.music.path()).c_str(), WideOf(moved).c_str()));
  EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kForcedRecheck), ViewNotifyAnswer::kFailed);
  EXPECT_EQ(CountFlagged(list, ItemFlag::kRereadRequested), 0);
  // The folder must have its old name again before the next recheck, as the list's items were
  // stored under that path.
  ASSERT_TRUE(MoveFileW(WideOf(moved).c_str(), WideOf(library.music.path()).c_str()));
  frame->silentRecheck = false;
  // One that succeeds read every file again, and no mark is left either.
  EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kForcedRecheck), ViewNotifyAnswer::kDone);
  EXPECT_EQ(list.items.GetCount(), 2u);
  EXPECT_EQ(CountFlagged(list, ItemFlag::kRereadRequested), 0);
  // The count is 2 before and after, so it cannot show a replacement; the modified state does.
  EXPECT_EQ(list.items.IsModified(), true);
}

// While the recheck's question is open the job has ended, but its result
// is not copied back yet: what would change the list is refused.
TEST_F(MainFrameNotifyTest, WhileARecheckWaitsForItsCopyBackTheFrameIsBusy) {
  library.AddSong("a.mp3", "一");
  library.StoreList("a.MLF");
  // Added after the list was stored, so the list opens with one item and has two after the
  // recheck. The count at the end thus shows that the result was copied back in spite of the
  // refused requests.
  library.AddSong("b.mp3", "二");
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  CRefTable items;
  list.ReferToAll(&items);
  settings.record.playerWord = PlayerWord::kUseM3uAssociation;
  int opens = 0;
  // The comma expression counts the call and then returns 42, a started program.
  frame->SetShellOpen([&](const char*, const char*) { return ++opens, 42; });
  MessagesWithHook messages;
  std::vector<LRESULT> during;
  messages.onShow = [&](platform::MessageKind kind, const std::string&) {
    // Closing while busy brings up an information message, which comes through this hook as well.
    // Without the test for the question, that message would send another close from inside the
    // hook, and so on without end.
    if (kind != platform::MessageKind::kQuestion) return;
    PlayRecord play{0, &items, 1};
    ItemsRecord again{&list, nullptr, nullptr};
    // Turned into an answer code so that the busy state and the two refused requests can be
    // compared as one vector, {1, 1, 1}.
    during.push_back(frame->IsBusy() ? ViewNotifyAnswer::kBusy : ViewNotifyAnswer::kDone);
    during.push_back(Notify(*frame, ViewNotifyCode::kPlay, &play));
    during.push_back(Notify(*frame, ViewNotifyCode::kRecheck, &again));
    // The close arrives while the recheck is still on the call stack. If it were obeyed, the
    // window would be gone before the result is copied back; the IsWindow check below covers this.
    SendMessageW(frame->hwnd(), WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(Recheck(*frame, ViewNotifyCode::kRecheck), ViewNotifyAnswer::kDone);
  EXPECT_EQ(during, (std::vector<LRESULT>{1, 1, 1}));
  EXPECT_EQ(opens, 0);
  EXPECT_TRUE(IsWindow(frame->hwnd()));
  EXPECT_EQ(list.items.GetCount(), 2u);
  // Afterwards play works again.
  CRefTable after;
  // A new reference table: the recheck has replaced the items that the first table was made from.
  list.ReferToAll(&after);
  PlayRecord play{0, &after, 1};
  EXPECT_EQ(Notify(*frame, ViewNotifyCode::kPlay, &play), ViewNotifyAnswer::kDone);
  EXPECT_EQ(opens, 1);
}

TEST_F(MainFrameNotifyTest, PlayHandsTheItemsOverAndShowsTheMessageOfAFailure) {
  library.AddSong("a.mp3", "一");
  library.StoreList("a.MLF");
  settings.record.playerWord = PlayerWord::kUseM3uAssociation;
  auto frame = Open();
  CMediaList& list = frame->Collection().lists().front();
  CRefTable items;
  list.ReferToAll(&items);
  std::vector<Opened> opened;
  // Captured by reference, so changing it to 2 later makes the same callback report a failure.
  int shellAnswer = 42;
  frame->SetShellOpen([&](const char* file, const char* parameters) {
    opened.push_back({file, parameters ? parameters : ""});
    return shellAnswer;
  });
  RecordingMessages messages;
  PlayRecord play{0, &items, 1};
  EXPECT_EQ(SendMessageW(frame->hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kPlay, reinterpret_cast<LPARAM>(&play)),
            ViewNotifyAnswer::kDone);
  ASSERT_EQ(opened.size(), 1u);
  // With the M3U association chosen, it is a playlist file in the temp folder that is opened, not
  // the song itself.
  EXPECT_EQ(opened[0].file, library.temp.Join("Temp_m3u.m3u"));
  // The play count rises on the collection's own item, reached through the reference table, and
  // that makes the list modified and due for saving.
  EXPECT_EQ(list.items.GetAt(list.items.GetHeadPosition()).record.playCount, 1u);
  EXPECT_TRUE(list.items.IsModified());
  EXPECT_TRUE(messages.shown.empty());

  // Values up to 32 are errors in ShellExecute's convention. The answer becomes kFailed and the
  // reason is shown as an error message, where the successful start showed none.
  shellAnswer = 2;
  EXPECT_EQ(SendMessageW(frame->hwnd(), WM_VIEW_NOTIFY, ViewNotifyCode::kPlay, reinterpret_cast<LPARAM>(&play)),
            ViewNotifyAnswer::kFailed);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "ﾌﾟﾚｰﾔの起動に失敗しました。\nM3Uﾌｧｲﾙに関連付けられたﾌﾟﾚｰﾔがありません。"
            "[ﾂｰﾙ]-[設定]の[ｼｽﾃﾑ]で使うﾌﾟﾚｰﾔを選んでください。");
  EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::kError);
}
