// The presence check over a list's own items and over references into
// other lists: missing and changed files, items already checked, answers.
#include "engine/PresenceCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "engine/EngineJob.h"
#include "platform/Event.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/JobFixtures.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using E = std::vector<int>;

// Each test starts from three real files scanned into list_, with the items marked as not yet
// checked. A test then alters files or flags and runs Check, which starts the job and hands back
// its result once the worker is done. The marks can then be read straight from list_ through Item.
class PresenceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.WriteFile("a.mp3", Mp3File("Alpha"));
    temp_.WriteFile("b.mp3", Mp3File("Beta"));
    temp_.WriteFile("c.mp3", Mp3File("Gamma"));
    ASSERT_TRUE(ScanFolder(list_, temp_.path()));
    // As after a load: nothing checked yet.
    list_.items.SetItemFlags(ItemFlag::kNotChecked, 0);
  }

  // Runs one presence check from start to end on the calling test's behalf. It uses EXPECT and not
  // ASSERT because a gtest ASSERT can't be used in a function that returns a value.
  Result Check(CMediaList& working, CRefTable* references, IEngineListener* progress) {
    platform::Event ended;
    EXPECT_TRUE(StartPresenceCheck(working, references, progress, nullptr, &ended));
    EXPECT_TRUE(ended.Wait(20000));
    // The join comes before the result and the item flags are read, so the worker thread is no
    // longer writing them.
    JobOf(working).worker.Join();
    return JobOf(working).result;
  }

  // The item of a.mp3, b.mp3 or c.mp3 (0, 1, 2), wherever the walk put it.
  CMediaItem& Item(int n) { return list_.items.GetAt(Position(n)); }
  // Searches by stored file name, which has no extension: n = 1 looks for "b". The folder walk's
  // order isn't fixed, so a plain index into the list would not do.
  ItemPosition Position(int n) {
    const std::string name(1, static_cast<char>('a' + n));
    for (ItemPosition p = list_.items.GetHeadPosition(); !list_.items.IsEnd(p);) {
      // GetNext moves p on to the following item, so the position has to be saved before the call.
      const ItemPosition here = p;
      if (Text(list_.items.GetNext(p).record.fileName, 260) == name) return here;
    }
    // The failure is recorded without ending the test, so a usable position must still be returned
    // to the caller.
    ADD_FAILURE() << "no item " << name;
    return list_.items.GetHeadPosition();
  }
  // Keys the result codes of the item events (7) by path, which makes the comparison independent
  // of the order in which the items were walked.
  std::map<std::string, Result> CodesByFile(const ScriptedListener& progress) {
    std::map<std::string, Result> codes;
    for (const auto& seen : progress.Of(7)) codes[seen.text] = seen.recordCode;
    return codes;
  }

  TempFolder temp_;
  CMediaList list_;
};

TEST_F(PresenceCheckTest, MarksMissingAndChangedFilesOfTheListsOwnItems) {
  fs::remove(temp_.hostPath() + "/a.mp3");
  const fs::path b = temp_.hostPath() + "/b.mp3";
  // The new time is taken from the file's present one, so it is sure to differ from the time the
  // scan stored.
  fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(5));
  ScriptedListener progress;
  ASSERT_EQ(Check(list_, nullptr, &progress), kResultOk);
  // One opening event 6, one event 7 for each of the three items, and the closing 8.
  EXPECT_EQ(progress.Codes(), (E{6, 7, 7, 7, 8}));
  EXPECT_EQ(progress.Of(6)[0].total, 3);
  EXPECT_EQ(CodesByFile(progress), (std::map<std::string, Result>{{temp_.Join("a.mp3"), kFileTimeUnreadable},
                                                                  {temp_.Join("b.mp3"), kFileTimeDiffers},
                                                                  {temp_.Join("c.mp3"), 0}}));
  // The index counts from 0, so the third item reports 2.
  EXPECT_EQ(progress.Of(7)[2].index, 2);

  EXPECT_FALSE(Item(0).IsValid()) << "a missing file is unplayable";
  EXPECT_NE(Item(0).record.flags & ItemFlag::kMissing, 0u);
  EXPECT_TRUE(Item(1).IsValid()) << "a changed file still plays";
  EXPECT_NE(Item(1).record.flags & ItemFlag::kTimeChanged, 0u);
  // The mark goes away whatever the outcome was: missing, changed or found as stored.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Item(i).record.flags & ItemFlag::kNotChecked, 0u);
  // The closing entry names no file and so lands under the empty key. c.mp3 must have no entry,
  // since an extra key would break the comparison below.
  std::map<std::string, std::string> logged;
  for (const ErrorLogEntry& entry : list_.errorLog.entries())
    logged[Text(entry.file, 260)] = Text(entry.message, 256) + " " + std::to_string(entry.code);
  EXPECT_EQ(logged,
            (std::map<std::string, std::string>{
                {temp_.Join("a.mp3"), "ﾌｧｲﾙが見つかりません。 " + std::to_string(kFileTimeUnreadable)},
                {temp_.Join("b.mp3"), "ﾌｧｲﾙの最終書き込み時間が一致しません。 " + std::to_string(kFileTimeDiffers)},
                {"", "-処理終了- 0"}}));
}

// Every item below a folder that is not there is missing (a medium not in
// its drive: one query tells for all of them), and only those: a file
// beside the folder whose name begins like it, and the others of a folder
// that is there when one of its files is gone, are found as they are.
TEST_F(PresenceCheckTest, ItemsBelowAFolderThatIsNotThereAreMissingAndOnlyThey) {
  fs::remove(temp_.hostPath() + "/b.mp3");
  // The folder "a" is never created, while a.mp3 lies beside it. Matching on the bare beginning of
  // the path would wrongly count a.mp3 as missing too.
  const std::string gone1 = temp_.Join("a\\one\\1.mp3"), gone2 = temp_.Join("a\\two\\2.mp3"),
                    gone3 = temp_.Join("a\\one\\3.mp3");
  CMediaList checked;
  // Copying a scanned item keeps its stored file time, so an entry pointing at the real file is
  // found unchanged. The path alone is replaced.
  auto add = [&](const CMediaItem& item, const std::string& path) {
    CMediaItem copy = item;
    CopyText(copy.record.fullPath, sizeof copy.record.fullPath, path);
    checked.items.AddTail(copy);
  };
  add(Item(0), gone1);
  add(Item(0), gone2);
  add(Item(0), temp_.Join("a.mp3"));
  add(Item(1), temp_.Join("b.mp3"));
  add(Item(2), temp_.Join("c.mp3"));
  // Comes after items that were found, so the answer about the folder has to hold for an item
  // further down the list as well.
  add(Item(0), gone3);
  checked.items.SetItemFlags(ItemFlag::kNotChecked, 0);
  ScriptedListener progress;
  ASSERT_EQ(Check(checked, nullptr, &progress), kResultOk);
  EXPECT_EQ(CodesByFile(progress), (std::map<std::string, Result>{{gone1, kFileTimeUnreadable},
                                                                  {gone2, kFileTimeUnreadable},
                                                                  {temp_.Join("a.mp3"), 0},
                                                                  {temp_.Join("b.mp3"), kFileTimeUnreadable},
                                                                  {temp_.Join("c.mp3"), 0},
                                                                  {gone3, kFileTimeUnreadable}}));
  // In the order of the add calls above.
  const bool missing[] = {true, true, false, true, false, true};
  int n = 0;
  for (ItemPosition at = checked.items.GetHeadPosition(); !checked.items.IsEnd(at); ++at, ++n) {
    EXPECT_EQ((at->record.flags & ItemFlag::kMissing) != 0, missing[n]) << n;
    EXPECT_EQ(at->record.flags & ItemFlag::kNotChecked, 0u) << n;
  }
  // Four missing files (gone1, gone2, gone3 and b.mp3) and the closing entry make five.
  EXPECT_EQ(checked.errorLog.entries().size(), 5u) << "each missing file logged, then the end";
}

TEST_F(PresenceCheckTest, ItemsCheckedBeforeArePassedOver) {
  ScriptedListener first, second;
  ASSERT_EQ(Check(list_, nullptr, &first), kResultOk);
  fs::remove(temp_.hostPath() + "/a.mp3");
  ASSERT_EQ(Check(list_, nullptr, &second), kResultOk);
  // The first run cleared the not-checked marks, so the second opens and closes without an item
  // event, although a.mp3 has gone in between.
  EXPECT_EQ(second.Codes(), (E{6, 8}));
  EXPECT_TRUE(Item(0).IsValid()) << "not looked at again until the list is re-checked";
}

TEST_F(PresenceCheckTest, ChecksReferencedItemsOfAnotherListFromTheWorkingList) {
  CRefTable references;
  // References b.mp3 and c.mp3; a.mp3 is left out to show that the job stays within the
  // references.
  for (int n : {1, 2}) references.AddTail(list_.RefTo(Position(n)));
  fs::remove(temp_.hostPath() + "/c.mp3");
  CMediaList working;
  ScriptedListener progress;
  ASSERT_EQ(Check(working, &references, &progress), kResultOk);
  EXPECT_EQ(progress.Codes(), (E{6, 7, 7, 8}));
  EXPECT_EQ(progress.Of(6)[0].total, 2);
  EXPECT_NE(Item(0).record.flags & ItemFlag::kNotChecked, 0u) << "not referenced";
  // The mark is set on the item in list_ itself, reached through the reference.
  EXPECT_FALSE(Item(2).IsValid());
  // One entry for the missing c.mp3 and the closing one.
  EXPECT_EQ(working.errorLog.entries().size(), 2u) << "the log is the working list's";
}

TEST_F(PresenceCheckTest, AnswersAndAReReadRequest) {
  const struct {
    const char* what;
    std::deque<int> answers;
    Result result;
    const char* log;
  } cases[] = {
      {"cancel", {EngineAnswer::kCancel}, kJobCancelled, "ﾕｰｻﾞｰによって強制終了されました。"},
      {"unknown answer", {5}, kJobFatal, "致命的ｴﾗｰが発生しました。"},
  };
  for (const auto& c : cases) {
    // The marks are set again for each case, because an item already checked would be passed over
    // and never ask for an answer.
    list_.items.SetItemFlags(ItemFlag::kNotChecked, 0);
    ScriptedListener progress;
    progress.answers[7] = c.answers;
    EXPECT_EQ(Check(list_, nullptr, &progress), c.result) << c.what;
    // The first item's answer ends the walk, so the other two items send nothing, but the closing
    // event still comes.
    EXPECT_EQ(progress.Codes(), (E{6, 7, 8})) << c.what;
    EXPECT_EQ(Text(list_.errorLog.entries()[0].message, 256), c.log) << c.what;
  }
  // An item that asks to be read again is no business of this job.
  list_.items.SetItemFlags(ItemFlag::kNotChecked | ItemFlag::kRereadRequested, 0);
  ScriptedListener progress;
  EXPECT_EQ(Check(list_, nullptr, &progress), kJobFatal);
  // The job stops before the first item event.
  EXPECT_EQ(progress.Codes(), (E{6, 8}));
  EXPECT_NE(Item(0).record.flags & ItemFlag::kNotChecked, 0u) << "the item keeps its flags";
}

TEST_F(PresenceCheckTest, WithoutAReceiverTheItemsAreStillMarked) {
  fs::remove(temp_.hostPath() + "/b.mp3");
  // With no listener nobody can answer, and the check must still run through all the items.
  ASSERT_EQ(Check(list_, nullptr, nullptr), kResultOk);
  EXPECT_FALSE(Item(1).IsValid());
  EXPECT_TRUE(Item(0).IsValid());
}

// The frame's pattern: a check is started, the busy flag watched, and the
// next check started the moment it clears, while the ending one still has
// its last steps to take.
TEST_F(PresenceCheckTest, TheNextCheckStartsTheMomentTheLastIsNoLongerBusy) {
  // Shared by all the rounds and declared outside the loop, so it outlives the last worker that
  // signals it.
  platform::Event ended;
  for (int round = 0; round < 200; ++round) {
    // There is no join between rounds on purpose: the start itself must cope with a predecessor
    // whose thread has not quite finished.
    ASSERT_TRUE(StartPresenceCheck(list_, nullptr, nullptr, nullptr, &ended)) << round;
    while (JobOf(list_).worker.IsBusy()) std::this_thread::yield();
    // Read without a join, so the job must have stored its result before it stops being busy.
    EXPECT_EQ(JobOf(list_).result, kResultOk) << round;
  }
  JobOf(list_).worker.Join();
  // A wait of 0 just polls: after the join the signal must already be there.
  EXPECT_TRUE(ended.Wait(0));
}

}  // namespace
