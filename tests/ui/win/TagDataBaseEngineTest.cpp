#include "engine/win/TagDataBaseEngine.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "UiTest.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "catalogue/MediaItem.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/win/WindowListener.h"
#include "platform/CodePage.h"
#include "res/Resource.h"
#include "support/AudioFixtures.h"
#include "support/JobFixtures.h"
#include "support/TempFolder.h"
#include "ui/Text.h"

namespace {

// With this code the record's detail picks the message: 11 gives the sharing violation, 5 the
// refused access and 32 the general file error.
constexpr std::int32_t kFileError = static_cast<std::int32_t>(0x80010800);

// A scripted job: a worker thread that sends each step to the dialog as
// the engine does (SendMessage through the window listener) and keeps the
// answers, while this thread pumps messages as the program's loop would.
// A step may post a click first: it waits in the queue until the dialog
// pumps, as a user's click would.
class TagDataBaseEngineTest : public testing::Test {
 protected:
  struct Step {
    int code;
    EngineEventRecord record;
    int click = 0;  // button id to click before the event, or 0
  };

  void SetUp() override {
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(dialog.Open(owner.hwnd()));
    // Kept apart from the dialog because dialog.hwnd() becomes null on closing, while the tests
    // still ask IsWindow about the old handle.
    window = dialog.hwnd();
  }

  // The index counts from 0: Record(0, 3, 1, path) is the second file of three and is shown as 2 /
  // 3.
  static EngineEventRecord Record(std::int32_t code = 0, std::int32_t total = 0, std::int32_t index = 0,
                                  const char* path = nullptr, std::int32_t detail = 0) {
    EngineEventRecord record;
    record.code = code;
    record.total = total;
    record.index = index;
    record.detail = detail;
    if (path) CopyText(record.text, sizeof record.text, path);
    return record;
  }

  // Runs the steps; after each answer, reads what the dialog shows.
  void Run(const std::vector<Step>& steps) {
    std::atomic<bool> done{false};
    // Within Run only the worker touches the three result vectors, and the tests read them after
    // the join, so they need no lock. They are not cleared: a second Run in one test would append
    // to them.
    std::thread worker([&] {
      CWindowListener listener(window);
      for (const Step& step : steps) {
        if (step.click) {
          PostMessageW(window, WM_COMMAND, MAKEWPARAM(step.click, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(window, step.click)));
        }
        // Event returns only when the dialog has answered, so the texts read next are those this
        // step left behind.
        answers.push_back(listener.Event(step.code, step.record));
        // An end event destroys the window; later steps then store empty strings, which keeps the
        // three vectors equally long. Reading a text from this thread is itself a message to the
        // dialog's thread and needs the pump below as well.
        statuses.push_back(IsWindow(window) ? Read(IDT_ENGINE_STATUS) : std::string());
        counters.push_back(IsWindow(window) ? Read(IDT_ENGINE_COUNTER) : std::string());
      }
      // Set before the wake-up message is posted. In the other order the loop could take the
      // message, find done still false and sleep until its time limit.
      done = true;
      PostMessageW(owner.hwnd(), WM_NULL, 0, 0);
    });
    while (!done) {
      // Wakes for posted and sent messages alike; the 50 ms limit makes the loop look at done
      // again even if nothing arrives. The PeekMessageW inside Pump is what lets the worker's sent
      // messages through.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      Pump();
    }
    // Joining before the loop has ended could block both threads: the worker in a send to this
    // thread, this thread in the join.
    worker.join();
  }

  // Gives at most 511 characters, as narrow text that can be compared with the plain literals of
  // the tests.
  std::string Read(int id) const {
    wchar_t text[512] = {};
    GetDlgItemTextW(window, id, text, 512);
    return ui::Narrow(text);
  }
  // IsWindowVisible is also false while a parent is hidden, so true means that the dialog itself
  // is showing too.
  bool Shown(int id) const { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }

  // Declared before the dialog, so it is destroyed after the dialog that was opened on it.
  RecordingWindow owner;
  CTagDataBaseEngine dialog;
  HWND window = nullptr;
  std::vector<int> answers;
  std::vector<std::string> statuses, counters;
};

}  // namespace

TEST_F(TagDataBaseEngineTest, OpensWithItsButtonsHiddenAndOffsetFromItsPlace) {
  EXPECT_EQ(Read(IDT_ENGINE_COUNTER), "0/0");
  for (int id = IDB_ENGINE_BUTTON1; id <= IDB_ENGINE_BUTTON4; ++id) EXPECT_FALSE(Shown(id)) << id;
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  EXPECT_STREQ(caption, L"CTagDataBaseEngine");
  CTagDataBaseEngine other;
  // CreateModeless on the same owner gives the unshifted place, so the difference between the two
  // corners is what Open adds.
  ASSERT_TRUE(other.CreateModeless(owner.hwnd()));
  RECT plain, moved;
  GetWindowRect(other.hwnd(), &plain);
  GetWindowRect(window, &moved);
  EXPECT_EQ(moved.left - plain.left, 50);
  EXPECT_EQ(moved.top - plain.top, 50);
}

TEST_F(TagDataBaseEngineTest, ACancelPressedDuringAScanIsSeenAtTheNextFileReport) {
  // The two file reports differ in their index and in the click posted before the second: the
  // first answers kGoOn, the second kCancel.
  Run({{EngineEvent::kSearchStarted, Record()},
       {EngineEvent::kFilesFound, Record(0, 3)},
       {EngineEvent::kFileRead, Record(0, 3, 0, "C:\\音楽\\表1.mp3")},
       {EngineEvent::kFileRead, Record(0, 3, 1, "C:\\音楽\\2.mp3"), IDB_ENGINE_BUTTON4}});
  EXPECT_EQ(answers, (std::vector<int>{0, 0, EngineAnswer::kGoOn, EngineAnswer::kCancel}));
  EXPECT_EQ(statuses[0], "MP3ﾌｧｲﾙを検索しています。\n(ﾌｧｲﾙ数が多いと時間がかかる場合があります。)");
  EXPECT_EQ(statuses[1], "3 個のMP3ﾌｧｲﾙを発見しました。");
  EXPECT_EQ(statuses[2], "TAG検索したﾌｧｲﾙ : C:\\音楽\\表1.mp3");
  // Index 1 is the second file, so the counter and the progress bar both stand at 2. Each number
  // is padded to four places.
  EXPECT_EQ(counters[3], "   2 /    3");
  EXPECT_EQ(Read(IDB_ENGINE_BUTTON4), "強制終了");
  EXPECT_TRUE(Shown(IDB_ENGINE_BUTTON4));
  EXPECT_EQ(SendDlgItemMessageW(window, IDP_ENGINE_PROGRESS, PBM_GETPOS, 0, 0), 2);
}

TEST_F(TagDataBaseEngineTest, TheFileAndItsTagsAreShownWhole) {
  const std::string path = u8"C:\\音楽\\Björk - Jóga.mp3", title = u8"Jóga", artist = u8"아이유";
  CMediaItem item;
  item.SetWholeText(WholeField::kTitle, title);
  item.SetWholeText(WholeField::kArtist, artist);
  EngineEventRecord read = Record(0, 1, 0);
  read.SetText(platform::PathFallbackCp932(path), platform::WholePath{path});
  read.item = &item;
  EngineEventRecord locked = read;
  locked.code = kFileError;
  locked.detail = 11;
  Run({{EngineEvent::kFileRead, read}, {EngineEvent::kFileRead, locked, IDB_ENGINE_BUTTON2}});
  EXPECT_EQ(answers, (std::vector<int>{EngineAnswer::kGoOn, EngineAnswer::kSkip}));
  // What the standard query reads: the whole texts.
  wchar_t text[512] = {};
  GetDlgItemTextW(window, IDT_ENGINE_ITEM, text, 512);
  EXPECT_EQ(ui::Utf8OfWide(text), platform::Cp932ToUtf8("ﾄﾗｯｸ名\t\t: ") + title +
                                      platform::Cp932ToUtf8("\nｱﾙﾊﾞﾑ名\t: \nｱｰﾃｨｽﾄ名\t: ") + artist);
  GetDlgItemTextW(window, IDT_ENGINE_STATUS, text, 512);
  const std::string status = ui::Utf8OfWide(text);
  EXPECT_EQ(status.substr(status.size() - path.size()), path) << "the locked file is named whole";
}

TEST_F(TagDataBaseEngineTest, CounterRunsFromOneToTheTotal) {
  // Step 0 announces the total, so counters[i + 1] belongs to index i: index 0 shows 1 and index 9
  // shows 10.
  std::vector<Step> steps = {{EngineEvent::kFilesFound, Record(0, 10)}};
  for (int i = 0; i < 10; ++i) steps.push_back({EngineEvent::kFileRead, Record(0, 10, i, "C:\\a.mp3")});
  Run(steps);
  EXPECT_EQ(counters[1], "   1 /   10");
  EXPECT_EQ(counters[10], "  10 /   10");
  // FALSE asks for the upper end of the range.
  EXPECT_EQ(SendDlgItemMessageW(window, IDP_ENGINE_PROGRESS, PBM_GETRANGE, FALSE, 0), 10);
}

TEST_F(TagDataBaseEngineTest, RetryOnASharingViolationReadsAgainAndShowsTheSameMessage) {
  const EngineEventRecord locked = Record(kFileError, 2, 0, "C:\\locked.mp3", 11);
  // The locked file is reported twice, as happens when a retry fails again. The dialog reads no
  // file itself; its answer tells the engine what to do.
  Run({{EngineEvent::kFilesFound, Record(0, 2)},
       {EngineEvent::kFileRead, locked, IDB_ENGINE_BUTTON1},
       {EngineEvent::kFileRead, locked, IDB_ENGINE_BUTTON2}});
  EXPECT_EQ(answers, (std::vector<int>{0, EngineAnswer::kRetry, EngineAnswer::kSkip}));
  const std::string message =
      "ﾌｧｲﾙ共有違反 : 他のﾌﾟﾛｸﾞﾗﾑによってﾌｧｲﾙがﾛｯｸされています。\n検索中のﾌｧｲﾙ : C:\\locked.mp3";
  EXPECT_EQ(statuses[1], message);
  EXPECT_EQ(statuses[2], message);
  // Captions count from 0 and button ids from 1, so captions[0] belongs to IDB_ENGINE_BUTTON1.
  // They can still be read after the buttons are hidden.
  EXPECT_EQ(dialog.captions[0], "再試行");
  EXPECT_EQ(dialog.captions[1], "ｽｷｯﾌﾟ");
  // After the answer only the cancel button is left.
  EXPECT_FALSE(Shown(IDB_ENGINE_BUTTON1));
  EXPECT_FALSE(Shown(IDB_ENGINE_BUTTON2));
  EXPECT_TRUE(Shown(IDB_ENGINE_BUTTON4));
}

TEST_F(TagDataBaseEngineTest, FileErrorsByCauseAndReadFailuresByCode) {
  // What a button answers depends on the error: button 1 means kSkip after a failed read of the
  // MPEG data, but kRetry after a sharing violation.
  Run({{EngineEvent::kFileRead, Record(kFileError, 1, 0, "C:\\x.mp3", 5), IDB_ENGINE_BUTTON4},
       {EngineEvent::kItemReread, Record(kFileError, 1, 0, "C:\\x.mp3", 32), IDB_ENGINE_BUTTON2},
       {EngineEvent::kNewFileRead, Record(static_cast<std::int32_t>(0x80010802), 1, 0, "C:\\x.mp3"),
        IDB_ENGINE_BUTTON1},
       {EngineEvent::kNewFileRead, Record(static_cast<std::int32_t>(0x80010804), 1, 0, "C:\\x.mp3"),
        IDB_ENGINE_BUTTON4}});
  EXPECT_EQ(answers,
            (std::vector<int>{EngineAnswer::kCancel, EngineAnswer::kSkip, EngineAnswer::kSkip, EngineAnswer::kCancel}));
  EXPECT_EQ(statuses[0],
            "ﾌｧｲﾙｱｸｾｽ禁止 : このﾌｧｲﾙにｱｸｾｽできません。(NT系は、ｾｷｭﾘﾃｨｰを確認してください)\n検索中のﾌｧｲﾙ : C:\\x.mp3");
  // The detail is printed as eight hex digits: 32 becomes 00000020.
  EXPECT_EQ(statuses[1], "その他のﾌｧｲﾙｴﾗｰ : ﾌｧｲﾙｴﾗｰが発生しました。(Error code 00000020) \n検索中のﾌｧｲﾙ : C:\\x.mp3");
  EXPECT_EQ(statuses[2], "MPEG情報の取得に失敗しました。\n検索中のﾌｧｲﾙ : C:\\x.mp3");
  EXPECT_EQ(statuses[3], "InfoIDｴﾗｰ : GUIDの発行に失敗しました。\n検索中のﾌｧｲﾙ : C:\\x.mp3");
}

// A FLAC, Ogg or MP4 file its reader refused is not called MPEG.
TEST_F(TagDataBaseEngineTest, AReadFailureOfAnotherFormatNamesItsContainer) {
  const std::int32_t failed = static_cast<std::int32_t>(0x80010802);
  Run({{EngineEvent::kFileRead, Record(failed, 3, 0, "C:\\音楽\\a.FLAC"), IDB_ENGINE_BUTTON1},
       {EngineEvent::kItemReread, Record(failed, 3, 1, "C:\\b.opus"), IDB_ENGINE_BUTTON1},
       {EngineEvent::kNewFileRead, Record(failed, 3, 2, "C:\\video.mp4"), IDB_ENGINE_BUTTON1}});
  EXPECT_EQ(answers, (std::vector<int>{EngineAnswer::kSkip, EngineAnswer::kSkip, EngineAnswer::kSkip}));
  EXPECT_EQ(statuses[0],
            "FLAC情報の取得に失敗しました。(STREAMINFOがないか、壊れています)\n検索中のﾌｧｲﾙ : C:\\音楽\\a.FLAC");
  EXPECT_EQ(statuses[1],
            "Ogg情報の取得に失敗しました。(VorbisかOpusのﾍｯﾀﾞｰがないか、壊れています)\n検索中のﾌｧｲﾙ : C:\\b.opus");
  EXPECT_EQ(statuses[2],
            "MP4情報の取得に失敗しました。(AACかALACの音声ﾄﾗｯｸがないか、壊れています)\n検索中のﾌｧｲﾙ : C:\\video.mp4");
  for (const std::string& status : statuses) EXPECT_EQ(status.find("MPEG"), std::string::npos) << status;
}

TEST_F(TagDataBaseEngineTest, ChecksGoOnUnlessCancelledOrUnknown) {
  CMediaItem item;
  CopyText(item.record.title, sizeof item.record.title, "曲名");
  CopyText(item.record.album, sizeof item.record.album, "ｱﾙﾊﾞﾑ");
  CopyText(item.record.artist, sizeof item.record.artist, "歌手");
  EngineEventRecord missing = Record(static_cast<std::int32_t>(0x80010805), 3, 0, "C:\\gone.mp3");
  // The record holds just a pointer, so item has to live until Run has returned.
  missing.item = &item;
  Run({{EngineEvent::kCheckStarted, Record(0, 3)},
       {EngineEvent::kItemChecked, missing},
       {EngineEvent::kItemUnchanged, Record(0, 3, 1, "C:\\same.mp3"), IDB_ENGINE_BUTTON4},
       {EngineEvent::kItemChecked, Record(static_cast<std::int32_t>(0x80019999), 3, 2, "C:\\odd.mp3"),
        IDB_ENGINE_BUTTON1},
       {99, Record()}});
  // A file that is not found needs no click and the check goes on. An unknown error waits for
  // button 1 and answers 1; the unknown event 99 answers 1 without a click.
  EXPECT_EQ(answers, (std::vector<int>{0, EngineAnswer::kGoOn, EngineAnswer::kCancel, 1, 1}));
  EXPECT_EQ(statuses[0], "3 個のﾌｧｲﾙをﾁｪｯｸします。");
  EXPECT_EQ(statuses[1], "ﾌｧｲﾙが見つかりません : C:\\gone.mp3");
  EXPECT_EQ(statuses[2], "ﾁｪｯｸしたﾌｧｲﾙ : C:\\same.mp3");
  EXPECT_EQ(statuses[3], "不明なｴﾗｰです。強制終了します\nC:\\odd.mp3");
  // The text set by the second step is still there after three further steps.
  EXPECT_EQ(Read(IDT_ENGINE_ITEM), "ﾄﾗｯｸ名\t\t: 曲名\nｱﾙﾊﾞﾑ名\t: ｱﾙﾊﾞﾑ\nｱｰﾃｨｽﾄ名\t: 歌手");
}

TEST_F(TagDataBaseEngineTest, FatalErrorsShowTheirTextAndWaitForOk) {
  // Each fatal event needs a click of its own. The second code has no text of its own and gets the
  // general one.
  Run({{EngineEvent::kFatal, Record(static_cast<std::int32_t>(0x80010606)), IDB_ENGINE_BUTTON1},
       {EngineEvent::kFatal, Record(static_cast<std::int32_t>(0x80012345)), IDB_ENGINE_BUTTON1}});
  EXPECT_EQ(answers, (std::vector<int>{1, 1}));
  EXPECT_EQ(statuses[0],
            "指定されたﾌｫﾙﾀﾞにMP3ﾌｧｲﾙがありませんでした。\n（再検索時ならば、作成時のﾌｫﾙﾀﾞにMP3ﾌｧｲﾙが存在しません。）");
  EXPECT_EQ(statuses[1], "不明な致命的ｴﾗｰが発生しました。\n強制終了します。");
  EXPECT_EQ(dialog.captions[0], "OK");
}

TEST_F(TagDataBaseEngineTest, TheCloseBoxWaitsForTheEndAndKeyMapsCloseAtOnce) {
  // Neither way of closing may destroy the window while the engine can still send events to it.
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window));
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(window));
  Run({{EngineEvent::kBuildingKeyMaps, Record()},
       {EngineEvent::kFatal, Record(static_cast<std::int32_t>(0x80010604))},
       {EngineEvent::kCreationEnded, Record()}});
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(dialog.finished);
  // After the window is gone the events have no effect and answer 0.
  EXPECT_EQ(answers[1], 0);
  EXPECT_EQ(answers[2], 0);
}

TEST_F(TagDataBaseEngineTest, EndEventsCloseTheWindowWithTheirAnswers) {
  const EngineEventRecord ended = Record();
  // Sent from the window's own thread, so the handler runs as a direct call and the window is
  // already gone when it returns.
  EXPECT_EQ(SendMessageW(window, WM_ENGINE_EVENT, EngineEvent::kRecheckEnded, reinterpret_cast<LPARAM>(&ended)), 0);
  EXPECT_FALSE(IsWindow(window));
  CTagDataBaseEngine scan;
  ASSERT_TRUE(scan.Open(owner.hwnd()));
  const EngineEventRecord record = Record();
  // An end of creation answers 1 while the window is open, unlike the end of a recheck, which
  // answers 0.
  EXPECT_EQ(scan.OnEngineEvent(EngineEvent::kCreationEnded, record), 1);
  EXPECT_EQ(scan.hwnd(), nullptr);
}

TEST_F(TagDataBaseEngineTest, WaitingEndsAtItsLimitOrWhenTheProgramQuits) {
  // The limit is in milliseconds. A wait that runs out leaves no press behind for PollCancel to
  // find.
  EXPECT_EQ(dialog.WaitForButton(150), CTagDataBaseEngine::kTimedOut);
  EXPECT_EQ(dialog.PollCancel(), CTagDataBaseEngine::kNotPressed);
  PostQuitMessage(3);
  EXPECT_EQ(dialog.WaitForButton(), CTagDataBaseEngine::kQuit);
  // The quit message is posted again for the outer loop.
  MSG message;
  // Taking the quit message out also keeps it from ending a wait in a later test on this thread.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

namespace {

// A real creation scan over three small files, told to the dialog through
// the engine's window listener while this thread pumps as the program's
// loop does. The user's click is posted before the job starts and waits
// in the flags until the dialog asks for it.
class CreationScanDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(dialog.Open(owner.hwnd()));
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) folder.WriteFile(name, Mp3File(name, "歌手", "盤"));
  }
  Result Scan(int click, JobFileReader reader) {
    if (click) {
      PostMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(click, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog.hwnd(), click)));
    }
    CWindowListener listener(dialog.hwnd());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The job is given the address of the local listener, so Scan must not return
    // before the join.
    EXPECT_TRUE(StartCreation(list, folder.path(), &listener, nullptr, std::move(reader)));
    while (JobOf(list).worker.IsBusy()) {
      // The 20 ms limit lets the loop ask IsBusy again even when no message arrives.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      Pump();
    }
    JobOf(list).worker.Join();
    return JobOf(list).result;
  }

  TempFolder folder;
  RecordingWindow owner;
  CTagDataBaseEngine dialog;
  CMediaList list;
  TroubleReader trouble;
};

}  // namespace

TEST_F(CreationScanDialogTest, RetryOfALockedFileGivesAWholeListAndTheDialogCloses) {
  const std::string locked = folder.Join("b.mp3");
  // One read of b.mp3 fails and the next succeeds. The waiting click answers the failure with a
  // retry, hence two reads and all three items in the list.
  trouble.lockedReads[locked] = 1;
  EXPECT_EQ(Scan(IDB_ENGINE_BUTTON1, trouble.Reader()), kResultOk);
  EXPECT_EQ(trouble.ReadsOf(locked), 2);
  EXPECT_EQ(list.items.GetCount(), 3u);
  EXPECT_TRUE(dialog.finished);
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST_F(CreationScanDialogTest, CancelStopsTheScanAtTheFirstFile) {
  EXPECT_EQ(Scan(IDB_ENGINE_BUTTON4, trouble.Reader()), kJobCancelled);
  EXPECT_EQ(list.items.GetCount(), 0u);
  // The counts are added up because the test does not depend on which file the scan takes first.
  EXPECT_EQ(trouble.ReadsOf(folder.Join("a.mp3")) + trouble.ReadsOf(folder.Join("b.mp3")) +
                trouble.ReadsOf(folder.Join("c.mp3")),
            1);
  EXPECT_TRUE(dialog.finished);
}
