// The recheck and the forced modify: removed, unchanged, changed and new
// files, item ids kept, the answers to events 11, 12 and 14, and the
// failures before the item walk.
#include "engine/Recheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/FileCheckResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/MediaFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "platform/Event.h"
#include "platform/Processors.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/FormatBytes.h"
#include "support/JobFixtures.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using E = std::vector<int>;

// The order within one folder is the file system's; compare as sets.
std::vector<std::string> Sorted(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  return values;
}
// The same for event codes. Both overloads take a copy, so the caller's sequence keeps its order.
E Sorted(E values) {
  std::sort(values.begin(), values.end());
  return values;
}

// source_ stands for the list the frame holds and working_ for the copy being rechecked. A test
// changes files on disk or flags in source_, calls Recheck, and compares working_, its log and the
// events sent with what source_ still holds. done_ collects the end notices of the jobs.
class RecheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.WriteFile("a.mp3", Mp3File("Alpha"));
    temp_.WriteFile("b.mp3", Mp3File("Beta"));
    temp_.WriteFile("c.mp3", Mp3File("Gamma"));
    ASSERT_TRUE(ScanFolder(source_, temp_.path()));
    // Played, so that a re-read shows whether it keeps the play data.
    for (ItemPosition p = source_.items.GetHeadPosition(); !source_.items.IsEnd(p);) {
      MediaItemRecord& record = source_.items.GetNext(p).record;
      // Values other than zero, so that a re-read which resets them can be told from one which
      // keeps them.
      record.playCount = 5;
      record.lastPlayed = 1700000000;
      record.playReserve = 3;
    }
  }

  // Copies the source into the working list, as the frame does, and runs
  // the recheck to its end.
  Result Recheck(IEngineListener* progress, JobFileReader reader = {}) {
    // Every call starts from source_ again, so nothing of an earlier run remains in working_
    // unless the test copies it back into source_.
    working_.CopyFrom(source_);
    platform::Event ended;
    EXPECT_TRUE(StartRecheck(working_, progress, &done_, &ended, reader));
    EXPECT_TRUE(ended.Wait(20000));
    // Joined before done_, the result and the list are looked at, as the worker writes to them
    // until it ends.
    JobOf(working_).worker.Join();
    // done_ gathers over several calls within one test, so the newest notice is the one that
    // belongs to this run.
    EXPECT_EQ(done_.dones.back().code, EngineJobKind::kRecheck);
    return JobOf(working_).result;
  }

  // Looks an item up by its full path and gives null when it isn't there. The pointer leads into
  // working_, which the next Recheck refills, so look the item up again after each run.
  const CMediaItem* Find(const std::string& name) {
    for (ItemPosition p = working_.items.GetHeadPosition(); !working_.items.IsEnd(p);) {
      const CMediaItem& item = working_.items.GetNext(p);
      if (Text(item.record.fullPath, 260) == temp_.Join(name)) return &item;
    }
    return nullptr;
  }
  // The same over source_, which the recheck leaves alone: it gives the state before the run to
  // compare with.
  const CMediaItem* FindSource(const std::string& name) {
    for (ItemPosition p = source_.items.GetHeadPosition(); !source_.items.IsEnd(p);) {
      const CMediaItem& item = source_.items.GetNext(p);
      if (Text(item.record.fullPath, 260) == temp_.Join(name)) return &item;
    }
    return nullptr;
  }
  // Names without extension, in list order. The order of files within one folder varies, so
  // callers sort them or look just at the end, where new files go.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (ItemPosition p = working_.items.GetHeadPosition(); !working_.items.IsEnd(p);)
      names.push_back(Text(working_.items.GetNext(p).record.fileName, 260));
    return names;
  }
  // Packs the three play fields into one vector, so that a single comparison covers them all.
  static std::vector<std::int64_t> PlayData(const CMediaItem& item) {
    return {item.record.playCount, item.record.lastPlayed, item.record.playReserve};
  }
  // Moves a file's time away from the stored one.
  void Touch(const std::string& name) {
    // The file system calls take the host's path with a slash, while the list stores the form that
    // temp_.Join gives.
    const fs::path host = temp_.hostPath() + "/" + name;
    fs::last_write_time(host, fs::last_write_time(host) + std::chrono::seconds(10));
  }

  TempFolder temp_;
  CMediaList source_, working_;
  ScriptedListener done_;
};

// A file that cannot be read is left out and kept as passed over: a recheck
// of the unchanged folder is quiet about it (no skip, no "new files"), and
// tells of it again only once it has changed.
TEST_F(RecheckTest, AFileLeftOutIsToldOfOnceUntilItChanges) {
  const std::string kNew = "以前検索されたﾌｫﾙﾀﾞに、新規MP3ﾌｧｲﾙがありました、追加読み込みします。";
  auto newLogged = [&] {
    for (const ErrorLogEntry& entry : working_.errorLog.entries())
      if (Text(entry.message, 256) == kNew) return true;
    return false;
  };
  // An empty file has no audio to read, so the scan leaves it out and notes its path among the
  // passed over.
  temp_.WriteFile("broken.mp3", "");
  CMediaList scanned;
  ASSERT_TRUE(ScanFolder(scanned, temp_.path()));
  ASSERT_EQ(scanned.items.passedOver.size(), 1u);
  EXPECT_EQ(scanned.items.passedOver[0].key, temp_.Join("broken.mp3"));
  ASSERT_EQ(scanned.errorLog.skipped().size(), 1u) << "news to the scan";
  // Replaces the fixture's scan, which was made before broken.mp3 existed and knows nothing of it.
  source_.CopyFrom(scanned);

  // The second round starts from the first recheck's own result, which shows that the recheck
  // hands the passed-over notes on and doesn't just read those of the scan.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Recheck(nullptr), kResultOk);
    EXPECT_FALSE(newLogged()) << round;
    EXPECT_TRUE(working_.errorLog.skipped().empty()) << round;
    EXPECT_EQ(working_.items.passedOver, scanned.items.passedOver) << round;
    EXPECT_EQ(working_.items.GetCount(), 3u);
    source_.CopyFrom(working_);
  }

  // A new file is new; the one left out stays quiet.
  temp_.WriteFile("d.mp3", Mp3File("Delta"));
  ASSERT_EQ(Recheck(nullptr), kResultOk);
  EXPECT_TRUE(newLogged());
  // The new file brings the "new files" entry back, but broken.mp3 must not be reported along with
  // it.
  EXPECT_TRUE(working_.errorLog.skipped().empty());
  EXPECT_EQ(working_.items.GetCount(), 4u);
  // Takes d.mp3 into the source. Otherwise it would count as new again below and cause the entry
  // that broken.mp3 is meant to cause.
  source_.CopyFrom(working_);

  // Changed, it is read again and, failing again, told of once more.
  temp_.WriteFile("broken.mp3", "still not audio");
  // Pushed on explicitly, since a rewrite shortly after the first write might not give a clearly
  // different time.
  fs::last_write_time(temp_.hostPath() + "/broken.mp3",
                      fs::last_write_time(temp_.hostPath() + "/broken.mp3") + std::chrono::seconds(10));
  ASSERT_EQ(Recheck(nullptr), kResultOk);
  EXPECT_TRUE(newLogged());
  ASSERT_EQ(working_.errorLog.skipped().size(), 1u);
  EXPECT_EQ(working_.errorLog.skipped()[0].path, temp_.Join("broken.mp3"));
  ASSERT_EQ(working_.items.passedOver.size(), 1u);
  // The note now carries the changed file's time, so a later recheck compares with that one.
  EXPECT_NE(working_.items.passedOver[0].lastWriteTime, scanned.items.passedOver[0].lastWriteTime);
}

TEST_F(RecheckTest, NothingChangedGivesAnUnchangedListAndOnlyTheClosingEntry) {
  ScriptedListener progress;
  ASSERT_EQ(Recheck(&progress), kResultOk);
  // Opening events 9 and 10, one 11 for each unchanged item, then 16 and the closing 15.
  EXPECT_EQ(progress.Codes(), (E{9, 10, 11, 11, 11, 16, 15}));
  EXPECT_EQ(Sorted(Names()), (std::vector<std::string>{"a", "b", "c"}));
  // Unchanged files leave no entry of their own.
  ASSERT_EQ(working_.errorLog.entries().size(), 1u);
  EXPECT_EQ(Text(working_.errorLog.entries()[0].message, 256), "-処理終了-");
  EXPECT_EQ(Find("b.mp3")->record.playCount, 5u);
  for (ItemPosition p = working_.items.GetHeadPosition(); !working_.items.IsEnd(p);)
    EXPECT_EQ(working_.items.GetNext(p).record.flags & ItemFlag::kNotChecked, 0u);
}

TEST_F(RecheckTest, RemovedChangedAndNewFiles) {
  fs::remove(temp_.hostPath() + "/a.mp3");
  Touch("b.mp3");
  fs::create_directories(temp_.hostPath() + "/sub");
  temp_.WriteFile("sub\\new.mp3", Mp3File("New"));
  ScriptedListener progress;
  ASSERT_EQ(Recheck(&progress), kResultOk);
  const E codes = progress.Codes();
  // Asserted first, because the slices below reach a fixed distance into the sequence.
  ASSERT_EQ(codes.size(), 8u);
  EXPECT_EQ(E(codes.begin(), codes.begin() + 2), (E{9, 10}));
  // c.mp3 gives 11 and b.mp3 gives 12, in whichever order the folder was walked.
  EXPECT_EQ(Sorted(E(codes.begin() + 2, codes.begin() + 4)), (E{11, 12})) << "the removed item sends nothing";
  EXPECT_EQ(E(codes.begin() + 4, codes.end()), (E{13, 14, 16, 15}));
  const std::vector<std::string> names = Names();
  EXPECT_EQ(Sorted({names[0], names[1]}), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(names.back(), "new") << "new files come last";

  const CMediaItem* b = Find("b.mp3");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->record.itemId, FindSource("b.mp3")->record.itemId) << "a re-read keeps the item id";
  EXPECT_EQ(PlayData(*b), PlayData(*FindSource("b.mp3"))) << "and its play data";
  EXPECT_EQ(Find("c.mp3")->record.playCount, 5u);
  // Three items, less the removed a.mp3, plus new.mp3.
  EXPECT_EQ(working_.items.header.itemCount, 3u);

  std::vector<std::string> log;
  for (const ErrorLogEntry& entry : working_.errorLog.entries())
    log.push_back(std::to_string(entry.code) + " " + Text(entry.file, 260) + " " + Text(entry.message, 256));
  auto line = [](Result code, const std::string& file, const std::string& message) {
    return std::to_string(code) + " " + file + " " + message;
  };
  // Removal of a.mp3, mismatch and success for b.mp3, the note about new files, success for
  // new.mp3, and the closing entry.
  ASSERT_EQ(log.size(), 6u);
  // The item walk's entries come in the walk's order; the re-read's success
  // follows its mismatch.
  const std::string differs =
      line(kFileTimeDiffers, temp_.Join("b.mp3"), "ﾌｧｲﾙ時間が不整合です。TAG情報を再取得します。");
  EXPECT_EQ(Sorted({log[0], log[1], log[2]}),
            Sorted({line(kFileTimeUnreadable, temp_.Join("a.mp3"), "ﾌｧｲﾙが存在しないため、ﾘｽﾄから削除しました。"),
                    differs, line(0, "", "成功しました。")}));
  // If the mismatch is first, its success must be at 1. Otherwise the removal of a.mp3 is first,
  // the mismatch is at 1 and the success at 2.
  EXPECT_EQ(log[log[0] == differs ? 1 : 2], line(0, "", "成功しました。"));
  EXPECT_EQ(
      std::vector<std::string>(log.begin() + 3, log.end()),
      (std::vector<std::string>{line(0, "", "以前検索されたﾌｫﾙﾀﾞに、新規MP3ﾌｧｲﾙがありました、追加読み込みします。"),
                                line(0, temp_.Join("sub\\new.mp3"), "成功しました。"), line(0, "", "-処理終了-")}));
  const auto fresh = progress.Of(14);
  // The original items take 0 to 2, a.mp3 included, so the first new file gets 3 although two old
  // items are left.
  EXPECT_EQ(fresh[0].index, 3) << "new files count on after every item, removed ones too";
  EXPECT_EQ(progress.Of(13)[0].total, 3);
}

// A list scanned with the other formats: a changed FLAC file is read again
// as FLAC keeping its item id, a new Ogg file joins; without the option the recheck finds no new Ogg file.
TEST_F(RecheckTest, AChangedFlacIsReadAgainAndANewOggFileJoinsWithTheOption) {
  using namespace formats;
  temp_.WriteFile("d.flac", FlacSample({"Old", "A", "B", 1}, 44100, 2, 100));
  // The fixture scanned before d.flac was written, so the list is emptied and built anew with the
  // other formats switched on by the last argument.
  source_.items.Reset();
  ASSERT_TRUE(StartCreation(source_, temp_.path(), nullptr, nullptr, {}, true));
  // No event is passed to this job; the join alone waits for its end.
  JobOf(source_).worker.Join();
  ASSERT_EQ(JobOf(source_).result, kResultOk);
  ASSERT_NE(FindSource("d.flac"), nullptr);
  // Copied by value now, to compare with the item after the re-read.
  const platform::Guid id = FindSource("d.flac")->record.itemId;
  // Title, sampling rate, channels and playing time all differ from the first version, so each
  // check below proves a fresh read.
  temp_.WriteFile("d.flac", FlacSample({"New", "A", "B", 1}, 96000, 1, 50));
  Touch("d.flac");
  temp_.WriteFile("e.ogg", VorbisSample({"Fresh", "A", "B", 2}, 44100, 2, 20));

  working_.CopyFrom(source_);
  platform::Event ended;
  ASSERT_TRUE(StartRecheck(working_, nullptr, &done_, &ended, {}, false));
  ASSERT_TRUE(ended.Wait(20000));
  JobOf(working_).worker.Join();
  EXPECT_EQ(Find("e.ogg"), nullptr) << "without the option no Ogg file is found";

  // Starts again from the scanned list, so the run without the option has no part in what this one
  // finds.
  working_.CopyFrom(source_);
  ASSERT_TRUE(StartRecheck(working_, nullptr, &done_, &ended, {}, true));
  ASSERT_TRUE(ended.Wait(20000));
  JobOf(working_).worker.Join();
  ASSERT_EQ(JobOf(working_).result, kResultOk);
  const CMediaItem* flac = Find("d.flac");
  ASSERT_NE(flac, nullptr);
  EXPECT_STREQ(flac->record.title, "New");
  EXPECT_EQ(flac->record.streamFacts.SamplingRateHz(), 96000u);
  EXPECT_EQ(flac->record.streamFacts.channels, 1);
  EXPECT_EQ(flac->record.streamFacts.playingTime, 50);
  EXPECT_EQ(flac->record.itemId, id);
  const CMediaItem* ogg = Find("e.ogg");
  ASSERT_NE(ogg, nullptr);
  EXPECT_EQ(ogg->record.streamFacts.coding, StreamFacts::kCodingVorbis);
  EXPECT_EQ(Names().back(), "e") << "a new file comes last";
}

TEST_F(RecheckTest, ForcedModifyReadsEveryFileAgain) {
  // Set on source_, because Recheck copies from there and would overwrite marks set on working_.
  source_.items.SetItemFlags(ItemFlag::kRereadRequested, 0);
  ScriptedListener progress;
  ASSERT_EQ(Recheck(&progress), kResultOk);
  // With the mark set, each item sends 12 instead of 11, although no file time has changed.
  EXPECT_EQ(progress.Codes(), (E{9, 10, 12, 12, 12, 16, 15}));
  for (ItemPosition p = working_.items.GetHeadPosition(); !working_.items.IsEnd(p);) {
    const CMediaItem& item = working_.items.GetNext(p);
    EXPECT_EQ(PlayData(item), (std::vector<std::int64_t>{5, 1700000000, 3}));
    // The request is used up by the re-read; left standing, it would make the next recheck read
    // the file once more.
    EXPECT_EQ(item.record.flags & ItemFlag::kRereadRequested, 0u);
  }
  // Files whose time did not change are read without a word in the log.
  ASSERT_EQ(working_.errorLog.entries().size(), 1u);
  EXPECT_EQ(Text(working_.errorLog.entries()[0].message, 256), "-処理終了-");
}

// A list long enough for the time checks and the reads to run on helper
// threads: every item is reported in list order with its own index and
// path, the changed ones with their new texts, the removed ones with
// nothing, and the new files follow in the walk's order, each appended as
// reported; the reads ran side by side.
TEST(RecheckAhead, ManyFilesKeepTheListsOrderAndTheirReports) {
  TempFolder temp;
  constexpr int kFiles = 300, kNew = 80;
  auto name = [](const char* stem, int i) {
    char text[32];
    // Numbers are padded to three digits, so that the number can be cut out of a path at a fixed
    // place later on.
    std::snprintf(text, sizeof text, "%s%03d.mp3", stem, i);
    return std::string(text);
  };
  for (int i = 0; i < kFiles; ++i) temp.WriteFile(name("f", i), Mp3File("Title " + std::to_string(i)));
  CMediaList source;
  ASSERT_TRUE(ScanFolder(source, temp.path()));
  ASSERT_EQ(source.items.GetCount(), static_cast<std::size_t>(kFiles));
  // Paths and ids are noted in the order the scan gave. That order, not the order of the names, is
  // what the recheck has to keep.
  std::vector<std::string> paths;
  std::vector<platform::Guid> ids;
  for (ItemPosition p = source.items.GetHeadPosition(); !source.items.IsEnd(p);) {
    const CMediaItem& item = source.items.GetNext(p);
    paths.push_back(Text(item.record.fullPath, 260));
    ids.push_back(item.record.itemId);
  }
  // Changed: every seventh file (new title, new time); removed: every
  // eleventh that did not change.
  auto host = [&](const std::string& path) { return temp.hostPath() + "/" + path.substr(temp.path().size() + 1); };
  std::map<std::string, std::string> changed;
  std::set<std::string> removed;
  for (int i = 0; i < kFiles; ++i) {
    const std::string& path = paths[static_cast<std::size_t>(i)];
    // Indices 3, 10, 17 and so on, 43 files in all. The test for removal comes second, so an index
    // that meets both, such as 38, counts as changed; 23 files are removed and 277 stay.
    if (i % 7 == 3) {
      changed[path] = "Changed " + std::to_string(i);
      // The stream is a temporary that closes at the end of this statement, so the text is on disk
      // before the next line sets the time. Closing it later could overwrite that time.
      std::ofstream(host(path), std::ios::binary | std::ios::trunc) << Mp3File(changed[path]);
      fs::last_write_time(host(path), fs::last_write_time(host(path)) + std::chrono::seconds(10));
    } else if (i % 11 == 5) {
      removed.insert(path);
      fs::remove(host(path));
    }
  }
  fs::create_directories(temp.hostPath() + "/new");
  for (int i = 0; i < kNew; ++i) temp.WriteFile("new\\" + name("n", i), Mp3File("New " + std::to_string(i)));

  CMediaList working;
  working.CopyFrom(source);
  TroubleReader trouble;
  trouble.delay = std::chrono::microseconds(2000);  // reads that last, so that helpers overlap
  ScriptedListener progress;
  platform::Event ended;
  ASSERT_TRUE(StartRecheck(working, &progress, nullptr, &ended, trouble.Reader()));
  ASSERT_TRUE(ended.Wait(60000));
  JobOf(working).worker.Join();
  ASSERT_EQ(JobOf(working).result, kResultOk);

  // The item walk: one event per kept item, in list order, index by index.
  std::vector<std::string> expected;
  std::vector<int> expectedCodes;
  for (const std::string& path : paths) {
    // A removed item sends no event, so it is missing from the expected walk too.
    if (removed.count(path)) continue;
    expected.push_back(path);
    expectedCodes.push_back(changed.count(path) ? EngineEvent::kItemReread : EngineEvent::kItemUnchanged);
  }
  std::vector<std::string> walked, fresh;
  std::vector<int> walkedCodes;
  // Counts positions in the source list, not events received.
  std::int32_t index = 0;
  bool inOrder = true;
  for (const ScriptedListener::Seen& seen : progress.events) {
    // Opening, closing and the other events of the job are not part of this comparison.
    if (seen.code != EngineEvent::kItemUnchanged && seen.code != EngineEvent::kItemReread &&
        seen.code != EngineEvent::kNewFileRead)
      continue;
    if (seen.code == EngineEvent::kNewFileRead) {
      fresh.push_back(seen.text);
      // The last seven characters are the number and ".mp3": a path ending in "n042.mp3" gives
      // "042", hence 42 and the title "New 42".
      const int number = std::stoi(seen.text.substr(seen.text.size() - 7, 3));
      EXPECT_EQ(Text(seen.item.record.title, 128), "New " + std::to_string(number)) << seen.text;
    } else {
      // Once a new file has been reported, no event for an old item may follow.
      ASSERT_TRUE(fresh.empty()) << "the new files come after every item";
      walked.push_back(seen.text);
      walkedCodes.push_back(seen.code);
      ASSERT_TRUE(seen.hasItem);
      if (seen.code == EngineEvent::kItemReread) {
        EXPECT_EQ(seen.recordCode, 0) << seen.text;
        EXPECT_EQ(Text(seen.item.record.title, 128), changed[seen.text]) << "the report shows the new read";
      }
    }
    // Removed items count too, without an event of their own.
    while (index < kFiles && removed.count(paths[static_cast<std::size_t>(index)])) ++index;
    // Item 5 is removed: after the report with index 4 the count stands at 5, the loop above moves
    // it to 6, and the next report must carry 6. New files go on from 300.
    inOrder = inOrder && seen.index == index;
    ++index;
  }
  EXPECT_TRUE(inOrder) << "every report carries the next index";
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(walkedCodes, expectedCodes);
  ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kNew));
  std::vector<std::string> sortedFresh = fresh;
  // Sorted on a copy, as the order reported is still needed to compare with the list.
  std::sort(sortedFresh.begin(), sortedFresh.end());
  EXPECT_EQ(sortedFresh.front(), temp.Join("new\\n000.mp3"));

  // The list: the kept items in their order, re-read ones with their new
  // texts and their ids, then the new files as reported.
  std::vector<std::string> listed;
  std::size_t at = 0;
  for (ItemPosition p = working.items.GetHeadPosition(); !working.items.IsEnd(p); ++at) {
    const CMediaItem& item = working.items.GetNext(p);
    const std::string path = Text(item.record.fullPath, 260);
    listed.push_back(path);
    if (changed.count(path)) {
      EXPECT_EQ(Text(item.record.title, 128), changed[path]);
      // Paths and ids were filled side by side, so the place of a path is also the place of its
      // old id.
      const auto where = std::find(paths.begin(), paths.end(), path) - paths.begin();
      EXPECT_EQ(item.record.itemId, ids[static_cast<std::size_t>(where)]) << "a re-read keeps its id";
    }
  }
  // 277 kept items and 80 new files, 357 in all.
  std::vector<std::string> whole = expected;
  whole.insert(whole.end(), fresh.begin(), fresh.end());
  EXPECT_EQ(listed, whole);
  EXPECT_EQ(working.items.header.itemCount, whole.size());
  // A read made ahead by a helper must be the one the walk uses, not be followed by a second read
  // of the same file.
  for (const auto& each : changed) EXPECT_EQ(trouble.ReadsOf(each.first), 1) << "read once: " << each.first;
  // With a single processor no overlap is asked for.
  if (platform::UsableProcessors() >= 2) {
    EXPECT_GE(trouble.MostAtOnce(), 2) << "the reads ran side by side";
  }
}

// What tells a re-read from a kept item: the stored title differs from the
// file's own while the file's time is unchanged.
TEST_F(RecheckTest, OnlyTheForcedModifyReadsTheTagsOfAnUnchangedFile) {
  for (ItemPosition p = source_.items.GetHeadPosition(); !source_.items.IsEnd(p);) {
    MediaItemRecord& record = source_.items.GetNext(p).record;
    // The files still hold their own titles, so "Stale" can survive just where no tags were read.
    CopyText(record.title, sizeof record.title, "Stale");
  }
  ASSERT_EQ(Recheck(nullptr), kResultOk);
  EXPECT_EQ(Text(Find("a.mp3")->record.title, 128), "Stale") << "a plain modify keeps the stored texts";

  // source_ still has "Stale", and Recheck copies it again, so the titles found below must come
  // from the files.
  source_.items.SetItemFlags(ItemFlag::kRereadRequested, 0);
  ASSERT_EQ(Recheck(nullptr), kResultOk);
  EXPECT_EQ(Text(Find("a.mp3")->record.title, 128), "Alpha");
  EXPECT_EQ(Text(Find("c.mp3")->record.title, 128), "Gamma");
}

TEST_F(RecheckTest, ForcedModifyLogsOnlyTheFilesThatChanged) {
  source_.items.SetItemFlags(ItemFlag::kRereadRequested, 0);
  Touch("b.mp3");
  ASSERT_EQ(Recheck(nullptr), kResultOk);
  std::vector<std::string> log;
  for (const ErrorLogEntry& entry : working_.errorLog.entries())
    log.push_back(Text(entry.file, 260) + " " + Text(entry.message, 256));
  // a.mp3 and c.mp3 are read again without an entry. For b.mp3 the mismatch alone is logged, with
  // no success line after it as in a plain recheck. The closing entry has no file, hence the
  // leading space.
  EXPECT_EQ(log, (std::vector<std::string>{temp_.Join("b.mp3") + " ﾌｧｲﾙ時間が不整合です。TAG情報を再取得します。",
                                           " -処理終了-"}));
}

TEST_F(RecheckTest, AnswersToAChangedFile) {
  // Once is enough for all the cases: each Recheck starts from source_, which still has the old
  // time.
  Touch("b.mp3");
  const struct {
    const char* what;
    std::deque<int> answers;
    Result result;
  } cases[] = {
      {"cancel", {EngineAnswer::kCancel}, kJobCancelled},
      {"skip is fatal here", {EngineAnswer::kSkip}, kJobFatal},
      {"retry, then take", {EngineAnswer::kRetry, EngineAnswer::kGoOn}, kResultOk},
  };
  for (const auto& c : cases) {
    ScriptedListener progress;
    progress.answers[12] = c.answers;
    EXPECT_EQ(Recheck(&progress), c.result) << c.what;
    // A retry sends the event again, so the case with two answers must see two events 12.
    EXPECT_EQ(progress.Of(12).size(), c.answers.size()) << c.what;
    EXPECT_EQ(progress.Codes().back(), 15) << c.what;
  }
}

TEST_F(RecheckTest, CancelAtAnUnchangedFileEndsTheJob) {
  ScriptedListener progress;
  // The first item is let pass and the second cancels, so the third sends nothing and event 16
  // doesn't come either.
  progress.answers[11] = {0, EngineAnswer::kCancel};
  EXPECT_EQ(Recheck(&progress), kJobCancelled);
  EXPECT_EQ(progress.Codes(), (E{9, 10, 11, 11, 15}));
  EXPECT_EQ(working_.errorLog.entries().size(), 1u) << "no entry beyond the closing one";
}

TEST_F(RecheckTest, WithoutAReceiverAFailedReReadKeepsTheItem) {
  Touch("b.mp3");
  TroubleReader trouble;
  // The reader fails for this path with the given code, whatever the file holds.
  trouble.broken[temp_.Join("b.mp3")] = kMediaFileError;
  ASSERT_EQ(Recheck(nullptr, trouble.Reader()), kResultOk);
  const CMediaItem* b = Find("b.mp3");
  // With nobody to ask, a failed read neither removes the item nor stops the job; the stored title
  // and play data stay.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Text(b->record.title, 128), "Beta");
  EXPECT_EQ(b->record.playCount, 5u);
}

TEST_F(RecheckTest, AReceiverThatSkipsFailedReadsKeepsTheItemAndLeavesTheNewFileOut) {
  Touch("b.mp3");
  temp_.WriteFile("broken.mp3", "x");
  TroubleReader trouble;
  trouble.broken[temp_.Join("b.mp3")] = kMediaFileError;
  trouble.broken[temp_.Join("broken.mp3")] = kMediaStreamFailed;
  ScriptedListener progress;
  // Skip is accepted here because the read failed. After a read that succeeded, the same answer
  // ends the job as fatal, as AnswersToAChangedFile shows.
  progress.answers[12] = {EngineAnswer::kSkip};
  progress.answers[14] = {EngineAnswer::kSkip};
  ASSERT_EQ(Recheck(&progress, trouble.Reader()), kResultOk);
  // b.mp3 stays as it was stored, and broken.mp3 doesn't join the list.
  EXPECT_EQ(Sorted(Names()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Text(Find("b.mp3")->record.title, 128), "Beta");
}

TEST_F(RecheckTest, FailuresBeforeTheItemWalk) {
  // Every file deleted: nothing to walk.
  fs::remove(temp_.hostPath() + "/a.mp3");
  fs::remove(temp_.hostPath() + "/b.mp3");
  fs::remove(temp_.hostPath() + "/c.mp3");
  ScriptedListener progress;
  EXPECT_EQ(Recheck(&progress), kJobNoAudioFiles);
  // Event 9 is still sent; then 17 reports the failure and 15 closes, without a single item event.
  EXPECT_EQ(progress.Codes(), (E{9, 17, 15}));
  EXPECT_EQ(working_.items.GetCount(), 3u) << "no item was touched";

  // The folder itself gone (a medium not inserted, a deleted folder).
  fs::remove_all(temp_.hostPath());
  ScriptedListener again;
  EXPECT_EQ(Recheck(&again), kRecheckNoIdList);
  // With the folder gone the job fails earlier still, before event 9.
  EXPECT_EQ(again.Codes(), (E{17, 15}));
  EXPECT_EQ(again.Of(17)[0].recordCode, kRecheckNoIdList);
}

TEST_F(RecheckTest, EveryItemGoneAndNoNewFileEndsWithoutKeyMaps) {
  fs::remove(temp_.hostPath() + "/a.mp3");
  fs::remove(temp_.hostPath() + "/b.mp3");
  fs::remove(temp_.hostPath() + "/c.mp3");
  // One file with an audio name is left in the folder, so the job gets past the check that ends it
  // when no audio files are found, and the item walk does take place.
  temp_.WriteFile("broken.mp3", "x");
  TroubleReader trouble;
  trouble.broken[temp_.Join("broken.mp3")] = kMediaStreamFailed;
  // The three items are removed by the walk and the one new file can't be read, which leaves an
  // empty list to build the key maps from.
  EXPECT_EQ(Recheck(nullptr, trouble.Reader()), kJobKeyMapsFailed);
  // Unlike the failure before the walk, which keeps all three items, this one comes after they
  // have been removed.
  EXPECT_EQ(working_.items.GetCount(), 0u);
}

}  // namespace
