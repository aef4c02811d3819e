// The creation scan: walk order, naming, the answers of the receiver
// (append, cancel, skip, retry, anything else), every failure, and the
// silent path without a receiver.
#include "engine/CreationScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <thread>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/MediaFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/EngineJob.h"
#include "engine/FileTool.h"
#include "engine/JobReader.h"
#include "engine/ReadAhead.h"
#include "platform/Drives.h"
#include "platform/Event.h"
#include "platform/File.h"
#include "platform/Processors.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/FormatBytes.h"
#include "support/JobFixtures.h"
#include "support/ScriptedListener.h"
#include "support/TempFolder.h"

namespace {

using E = std::vector<int>;

// Walks the list from its head; GetNext hands back the item and moves the position on. The paths
// keep the list's own order, so a test may compare them directly where order matters and through
// Sorted where it does not.
std::vector<std::string> ItemPaths(CMediaList& list) {
  std::vector<std::string> paths;
  for (ItemPosition p = list.items.GetHeadPosition(); !list.items.IsEnd(p);) {
    const CMediaItem& item = list.items.GetNext(p);
    paths.push_back(Text(item.record.fullPath, sizeof item.record.fullPath));
  }
  return paths;
}

// The order within one folder is the file system's; compare as sets.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Matches on the path in the record's text alone and does not look at the event's code, so a
// caller that cares which event it is has to check that itself.
bool IsRead(const EngineEventRecord& record, const std::string& path) {
  return FieldText(record.text, sizeof record.text) == path;
}

// Gives an empty string for an empty log, because back() on an empty container is undefined; the
// caller's comparison then fails with a readable message instead.
std::string LastLogMessage(const CMediaList& list) {
  const auto& entries = list.errorLog.entries();
  return entries.empty() ? "" : Text(entries.back().message, sizeof entries.back().message);
}

// A folder with four audio files and one text file. The extensions mix their case (mp3, MP3, Mp3)
// and one file lies in a subfolder, so a walk that compared case or stayed at the top level would
// find fewer than four.
class CreationScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.WriteFile("a.mp3", Mp3File("Alpha", "Artist", "Album"));
    std::filesystem::create_directories(temp_.hostPath() + "/sub");
    temp_.WriteFile("sub\\b.MP3", Mp3File("Beta", "Artist", "Album"));
    temp_.WriteFile("c.Mp3", Mp3File("Gamma", "Other", "Album"));
    // The bytes are those of an MP3 fixture, so what puts this file among the APE files is its
    // extension. Its read still succeeds.
    temp_.WriteFile("d.ape", Mp3File("Delta"));
    temp_.WriteFile("e.txt", "not audio");
  }

  // Runs a scan to its end.
  Result Scan(const std::string& folder, IEngineListener* progress, IEngineListener* done = nullptr,
              JobFileReader reader = {}) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The scan runs on the job's worker, so the result may be read only after Join.
    EXPECT_TRUE(StartCreation(list_, folder, progress, done, reader));
    JobOf(list_).worker.Join();
    EXPECT_FALSE(JobOf(list_).worker.IsBusy());
    return JobOf(list_).result;
  }

  // Declared before list_, so the folder object outlives the list: members are destroyed in
  // reverse order.
  TempFolder temp_;
  CMediaList list_;
};

// The codes of a scan that succeeds: 1 the search started, 2 the files were counted, 3 one for
// each file, 5 the key maps are being built, 4 the end. The end comes last although its number is
// lower than that of the key maps.
TEST_F(CreationScanTest, ReadsMp3FilesFirstThenApeAndBuildsTheList) {
  ScriptedListener progress, done;
  ASSERT_EQ(Scan(temp_.path(), &progress, &done), kResultOk);
  EXPECT_EQ(progress.Codes(), (E{1, 2, 3, 3, 3, 3, 5, 4}));
  // Four of the five files in the folder: e.txt is not counted.
  EXPECT_EQ(progress.Of(2)[0].total, 4);
  const auto reads = progress.Of(3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reads[i].index, i);
    EXPECT_EQ(reads[i].total, 4);
    EXPECT_EQ(reads[i].recordCode, 0);
    EXPECT_TRUE(reads[i].hasItem);
  }
  // Only the last place is fixed here. The order of the three MP3 files depends on the file
  // system, so each event is checked against its own item and not against a name.
  EXPECT_EQ(reads[3].text, temp_.Join("d.ape")) << "APE files come after every MP3 file";
  EXPECT_EQ(Text(reads[0].item.record.fullPath, MediaItemRecord::kPathSize), reads[0].text);

  const std::vector<std::string> paths = ItemPaths(list_);
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths.back(), temp_.Join("d.ape"));
  const MediaListHeader& header = list_.items.header;
  EXPECT_EQ(header.itemCount, 4u);
  // The whole flag word is compared, so a leftover kNew bit would fail this as surely as a missing
  // kScanned.
  EXPECT_EQ(header.listFlags, ListFlag::kFixed | ListFlag::kScanned) << "the new flag is gone";
  // FolderName is given the path of a made-up entry "x" inside the folder, which makes the scanned
  // folder the one whose name is expected as the title.
  EXPECT_EQ(Text(header.title, sizeof header.title), FolderName((temp_.path() + "\\x").c_str()));
  EXPECT_EQ(Text(header.searchFolder, sizeof header.searchFolder), temp_.path());
  EXPECT_FALSE(header.listId.IsZero());
  for (ItemPosition p = list_.items.GetHeadPosition(); !list_.items.IsEnd(p);)
    EXPECT_EQ(list_.items.GetNext(p).record.listId, header.listId);

  // The second receiver hears about the job once, at its end, with the kind of job as the code and
  // the result as the record's code.
  ASSERT_EQ(done.dones.size(), 1u);
  EXPECT_EQ(done.dones[0].code, EngineJobKind::kCreation);
  EXPECT_EQ(done.dones[0].recordCode, 0);
  EXPECT_EQ(LastLogMessage(list_), "-処理終了-");
  // A list with items must end with a filled first key map; EverySkippedFileEndsWithoutKeyMaps
  // covers the list that has none.
  EXPECT_FALSE(list_.keyMaps[0].empty());
}

// With the option the scan takes a file of each other coding after the MP3
// and APE files, read by its own reader; without it the scan is today's,
// item for item.
TEST_F(CreationScanTest, TheOtherFormatsComeAfterMp3AndApeOnlyWithTheOption) {
  using namespace formats;
  // The title is not ASCII, so the check of each item below also covers the text conversion of
  // each format's reader.
  const SampleTags tags{u8"夜明け", "Artist", "Album", 2};
  // The numbers after the tags are the rate, the channels and the seconds, and come back in the
  // Expected table: 96000, 2 and 200 for this file. The Opus sample takes no rate and is expected
  // at 48000.
  temp_.WriteFile("f.flac", FlacSample(tags, 96000, 2, 200));
  temp_.WriteFile("g.ogg", VorbisSample(tags, 44100, 1, 61));
  temp_.WriteFile("sub\\h.opus", OpusSample(tags, 2, 30));
  // The flag picks the coding inside the MP4 container: false gives the AAC expected of i.M4A,
  // true the ALAC expected of j.mp4.
  temp_.WriteFile("i.M4A", Mp4Sample(tags, false, 48000, 2, 125));
  temp_.WriteFile("j.mp4", Mp4Sample(tags, true, 44100, 2, 90));
  // Never among the expected files: the total with the option is 9, the four of the fixture and
  // the five samples above.
  temp_.WriteFile("k.aac", "no reader takes a bare AAC stream");

  // The reference scan runs after the new files were written, so it shows that a scan without the
  // option passes over them, not merely that they were absent.
  CMediaList today;
  ASSERT_TRUE(ScanFolder(today, temp_.path()));
  ASSERT_TRUE(StartCreation(list_, temp_.path(), nullptr, nullptr, {}, false));
  JobOf(list_).worker.Join();
  ASSERT_EQ(JobOf(list_).result, kResultOk);
  EXPECT_EQ(ItemPaths(list_), ItemPaths(today));
  EXPECT_EQ(ItemPaths(list_).size(), 4u);

  ScriptedListener progress;
  // The same list is scanned a second time. It must end with 9 items and not 13, so a new scan
  // replaces what the earlier one left.
  ASSERT_TRUE(StartCreation(list_, temp_.path(), &progress, nullptr, {}, true));
  JobOf(list_).worker.Join();
  ASSERT_EQ(JobOf(list_).result, kResultOk);
  EXPECT_EQ(progress.Of(2)[0].total, 9);
  for (const auto& read : progress.Of(3)) EXPECT_EQ(read.recordCode, 0) << read.text;
  const std::vector<std::string> paths = ItemPaths(list_);
  ASSERT_EQ(paths.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 4), ItemPaths(today))
      << "MP3 files in walk order, then the APE file, as today";
  // Compared as sets: the test fixes that these five follow the first four, not their order among
  // themselves.
  EXPECT_EQ(Sorted(std::vector<std::string>(paths.begin() + 4, paths.end())),
            Sorted({temp_.Join("f.flac"), temp_.Join("g.ogg"), temp_.Join("sub\\h.opus"), temp_.Join("i.M4A"),
                    temp_.Join("j.mp4")}));

  struct Expected {
    const char* file;
    std::uint8_t coding;
    std::uint32_t rate;
    int channels;
    int seconds;
  };
  const Expected expected[] = {{"f.flac", StreamFacts::kCodingFlac, 96000, 2, 200},
                               {"g.ogg", StreamFacts::kCodingVorbis, 44100, 1, 61},
                               {"sub\\h.opus", StreamFacts::kCodingOpus, 48000, 2, 30},
                               {"i.M4A", StreamFacts::kCodingAac, 48000, 2, 125},
                               {"j.mp4", StreamFacts::kCodingAlac, 44100, 2, 90}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    // Points into the list, which is not changed while the pointer is in use. The assertion after
    // the loop ends the test before a missing file could lead to a null dereference.
    const CMediaItem* found = nullptr;
    for (ItemPosition p = list_.items.GetHeadPosition(); !list_.items.IsEnd(p);) {
      const CMediaItem& item = list_.items.GetNext(p);
      if (Text(item.record.fullPath, MediaItemRecord::kPathSize) == temp_.Join(e.file)) found = &item;
    }
    ASSERT_NE(found, nullptr);
    const MediaItemRecord& r = found->record;
    EXPECT_EQ(r.streamFacts.coding, e.coding);
    EXPECT_EQ(r.streamFacts.SamplingRateHz(), e.rate);
    EXPECT_EQ(r.streamFacts.channels, e.channels);
    EXPECT_EQ(r.streamFacts.playingTime, e.seconds);
    EXPECT_STREQ(r.title, "夜明け");
    // The title is kept in two forms: the record's fixed field, compared with the plain literal
    // above, and the whole text, compared here with the UTF-8 one.
    EXPECT_EQ(found->WholeText(WholeField::kTitle), u8"夜明け");
    EXPECT_STREQ(r.artist, "Artist");
    EXPECT_EQ(r.trackNumber, 2);
    EXPECT_TRUE(r.flags & ItemFlag::kReadComplete);
    EXPECT_EQ(r.listId, list_.items.header.listId);
  }
}

// A walk that finds no MP3 file is not yet a failure; kJobNoAudioFiles is for a folder that has no
// APE file either.
TEST_F(CreationScanTest, AFolderOfApeFilesAloneIsScannedToo) {
  TempFolder ape;
  ape.WriteFile("only.ape", Mp3File("Only"));
  ScriptedListener progress;
  ASSERT_EQ(Scan(ape.path(), &progress), kResultOk);
  EXPECT_EQ(progress.Codes(), (E{1, 2, 3, 5, 4}));
  EXPECT_EQ(progress.Of(2)[0].total, 1);
  EXPECT_EQ(ItemPaths(list_), std::vector<std::string>{ape.Join("only.ape")});
}

TEST_F(CreationScanTest, WithoutAReceiverUnreadableFilesAreLeftOut) {
  TroubleReader trouble;
  // Reads of this path answer with the given failure. With nobody to ask, the scan drops the file
  // and goes on, and the job as a whole still succeeds.
  trouble.broken[temp_.Join("c.Mp3")] = kMediaStreamFailed;
  ASSERT_EQ(Scan(temp_.path(), nullptr, nullptr, trouble.Reader()), kResultOk);
  EXPECT_EQ(Sorted(ItemPaths(list_)), Sorted({temp_.Join("a.mp3"), temp_.Join("sub\\b.MP3"), temp_.Join("d.ape")}));
}

TEST_F(CreationScanTest, CancelInTheMiddleLeavesAnEmptyNewList) {
  ScriptedListener progress;
  // The answers are used up in order, one for each event 3: the first file is accepted and the
  // second cancels. So the list already holds an item when the job stops, and the count of 0 below
  // shows that it was removed.
  progress.answers[3] = {EngineAnswer::kGoOn, EngineAnswer::kCancel};
  EXPECT_EQ(Scan(temp_.path(), &progress), kJobCancelled);
  // Neither the key maps (5) nor the fatal event (17) appear, but the end event is still sent and
  // carries the cancel code.
  EXPECT_EQ(progress.Codes(), (E{1, 2, 3, 3, 4}));
  EXPECT_EQ(progress.events.back().recordCode, kJobCancelled);
  EXPECT_EQ(list_.items.GetCount(), 0u);
  const MediaListHeader& header = list_.items.header;
  // The list is back in its new state: only the new flag is set, the magic is in place, the title
  // is blank and the ID is zero.
  EXPECT_EQ(header.listFlags, ListFlag::kNew);
  EXPECT_EQ(std::string(header.magic, 4), "TDLE");
  EXPECT_EQ(Text(header.title, sizeof header.title), "");
  EXPECT_TRUE(header.listId.IsZero());
  ASSERT_EQ(list_.errorLog.entries().size(), 2u);
  EXPECT_EQ(list_.errorLog.entries()[0].code, kJobCancelled);
  // The log names the file that was being reported when the cancel came, the second one, not the
  // last file accepted.
  EXPECT_EQ(Text(list_.errorLog.entries()[0].file, 260), progress.Of(3)[1].text);
  EXPECT_EQ(Text(list_.errorLog.entries()[0].message, 256), "ﾕｰｻﾞｰによって強制終了しました。");
}

TEST_F(CreationScanTest, RetryReadsALockedFileAgainUntilItOpens) {
  TroubleReader trouble;
  const std::string locked = temp_.Join("sub\\b.MP3");
  // The first two reads of this file fail with kMediaFileError and the third succeeds.
  trouble.lockedReads[locked] = 2;
  ScriptedListener progress;
  // Decides by the failure and not by the path, so the retry is answered as often as the file
  // fails.
  progress.decide = [](int, const EngineEventRecord& record) {
    return record.code == kMediaFileError ? EngineAnswer::kRetry : EngineAnswer::kGoOn;
  };
  ASSERT_EQ(Scan(temp_.path(), &progress, nullptr, trouble.Reader()), kResultOk);
  const auto all = progress.Of(3);
  // Four files and two repeats of the locked one.
  ASSERT_EQ(all.size(), 6u);
  std::vector<ScriptedListener::Seen> reads;
  for (const auto& seen : all)
    if (seen.text == locked) reads.push_back(seen);
  ASSERT_EQ(reads.size(), 3u);
  for (const auto& seen : reads) EXPECT_EQ(seen.index, reads[0].index) << "a retry reports the same file again";
  EXPECT_EQ(reads[0].recordCode, kMediaFileError);
  EXPECT_EQ(reads[0].detail, 11);
  EXPECT_EQ(reads[1].recordCode, kMediaFileError);
  EXPECT_EQ(reads[2].recordCode, 0);
  // The detail is that of the latest read: it is back to 0 once the file opens, not left over from
  // the failures before.
  EXPECT_EQ(reads[2].detail, 0);
  EXPECT_EQ(trouble.ReadsOf(locked), 3);
  EXPECT_EQ(list_.items.GetCount(), 4u);
  // The retries are counted through the log: one entry for each retry answered, so two here
  // although the file was reported three times.
  int retries = 0;
  for (const ErrorLogEntry& entry : list_.errorLog.entries())
    if (Text(entry.message, 256) == "ｴﾗｰﾌｧｲﾙのTAG検出ﾘﾄﾗｲ。") {
      ++retries;
      EXPECT_EQ(entry.code, kMediaFileError);
      EXPECT_EQ(Text(entry.file, 260), locked);
    }
  EXPECT_EQ(retries, 2);
}

TEST_F(CreationScanTest, SkipLeavesTheFileOutWithoutCountingIt) {
  TroubleReader trouble;
  const std::string bad = temp_.Join("sub\\b.MP3");
  trouble.broken[bad] = kMediaTimeFailed;
  ScriptedListener progress;
  // Skips the one bad file by its path, since its place in the walk is not known beforehand.
  progress.decide = [&](int, const EngineEventRecord& record) {
    return IsRead(record, bad) ? EngineAnswer::kSkip : EngineAnswer::kGoOn;
  };
  ASSERT_EQ(Scan(temp_.path(), &progress, nullptr, trouble.Reader()), kResultOk);
  const auto reads = progress.Of(3);
  ASSERT_EQ(reads.size(), 4u);
  std::vector<int> indexes;
  for (const auto& seen : reads) indexes.push_back(seen.index);
  // Finds the place of b.MP3 in the walk, which the file system decides. The check below it keeps
  // the access at skipped + 1 inside the four reads.
  const std::size_t skipped = reads[0].text == bad ? 0 : reads[1].text == bad ? 1 : reads[2].text == bad ? 2 : 3;
  ASSERT_LT(skipped, 3u) << "b.MP3 comes before d.ape";
  // The index counts the files accepted so far. With b.MP3 in second place the four events carry
  // 0, 1, 1, 2; whatever its place among the MP3 files, the last one carries 2.
  EXPECT_EQ(reads[skipped + 1].index, reads[skipped].index) << "the skipped file does not advance the index";
  EXPECT_EQ(reads.back().index, 2);
  EXPECT_EQ(Sorted(ItemPaths(list_)), Sorted({temp_.Join("a.mp3"), temp_.Join("c.Mp3"), temp_.Join("d.ape")}));
  EXPECT_EQ(list_.errorLog.entries()[0].code, kMediaTimeFailed);
  EXPECT_EQ(Text(list_.errorLog.entries()[0].message, 256), "ﾕｰｻﾞｰによってｽｷｯﾌﾟされました。(ﾘｽﾄには追加されません)");
}

TEST_F(CreationScanTest, AnUnknownAnswerIsFatal) {
  ScriptedListener progress;
  // The first file is taken; 7 for the second is not one of the answers the scan knows.
  progress.answers[3] = {0, 7};
  EXPECT_EQ(Scan(temp_.path(), &progress), kJobFatal);
  // The end follows at once. An answer that stops the job sends no event 17, unlike the failures
  // the scan meets by itself.
  EXPECT_EQ(progress.Codes(), (E{1, 2, 3, 3, 4}));
  EXPECT_EQ(list_.items.GetCount(), 1u) << "what was built so far stays";
  EXPECT_EQ(Text(list_.errorLog.entries()[0].message, 256), "致命的なｴﾗｰが発生しました。");
}

TEST_F(CreationScanTest, EverySkippedFileEndsWithoutKeyMaps) {
  ScriptedListener progress;
  // The default holds for each event 3 without a scripted answer, so all four files are read,
  // reported and then left out.
  progress.defaults[3] = EngineAnswer::kSkip;
  EXPECT_EQ(Scan(temp_.path(), &progress), kJobKeyMapsFailed);
  // The files were found, so this is not kJobNoAudioFiles: the scan gets as far as the key maps
  // (5), cannot build them for an empty list, and reports that with 17 before it ends.
  EXPECT_EQ(progress.Codes(), (E{1, 2, 3, 3, 3, 3, 5, 17, 4}));
  EXPECT_EQ(progress.Of(17)[0].recordCode, kJobKeyMapsFailed);
}

TEST_F(CreationScanTest, FailuresBeforeTheReadsSendTheFatalEvent) {
  TempFolder empty;
  std::filesystem::create_directories(empty.hostPath() + "/nothing");
  empty.WriteFile("nothing\\readme.txt", "x");
  // The codes show how far each case gets. The first two fail before the search starts and send no
  // 1; the last two fail during or after the walk. None reaches 2, the count of files.
  const struct {
    std::string folder;
    Result result;
    const char* log;
    E codes;
  } cases[] = {
      {"", kJobFileToolFailed, "ｱｲﾃﾑIDﾘｽﾄの取得に失敗しました。", {17, 4}},
      {"Q:\\music", kJobVolumeFailed, "ﾄﾞﾗｲﾌﾞ情報の取得に失敗しました。", {17, 4}},
      {empty.Join("gone"), kJobWalkFailed, "MP3ﾌｧｲﾙの一覧取得に失敗しました。ﾊﾟｽが正しくありません。", {1, 17, 4}},
      {empty.Join("nothing"), kJobNoAudioFiles, "指定されたﾊﾟｽには、MP3ﾌｧｲﾙが存在しませんでした。", {1, 17, 4}},
  };
  // All cases use the same list. The log must hold exactly two entries after each one, so it
  // starts afresh with each scan, and a failed scan leaves the list free for the next.
  for (const auto& c : cases) {
    ScriptedListener progress, done;
    EXPECT_EQ(Scan(c.folder, &progress, &done), c.result) << c.folder;
    EXPECT_EQ(progress.Codes(), c.codes) << c.folder;
    EXPECT_EQ(progress.Of(17)[0].recordCode, c.result);
    EXPECT_EQ(progress.Of(4)[0].recordCode, c.result);
    ASSERT_EQ(done.dones.size(), 1u);
    EXPECT_EQ(done.dones[0].recordCode, c.result);
    ASSERT_EQ(list_.errorLog.entries().size(), 2u) << c.folder;
    EXPECT_EQ(Text(list_.errorLog.entries()[0].message, 256), c.log);
    EXPECT_EQ(Text(list_.errorLog.entries()[1].message, 256), "-処理終了-");
    EXPECT_EQ(JobOf(list_).result, c.result);
  }
}

TEST_F(CreationScanTest, ASecondScanIsRefusedWhileOneRuns) {
  platform::Event entered, release;
  // Holds the worker inside the scan at its first event. Event is called on the worker's thread,
  // so the test's own thread stays free to try a second start.
  struct Blocking : ScriptedListener {
    platform::Event *entered, *release;
    int Event(int code, const EngineEventRecord& record) override {
      if (code == EngineEvent::kSearchStarted) {
        entered->Set();
        release->Wait(platform::Event::kInfinite);
      }
      // Passes the event on after the wait, so the base class still records it and supplies the
      // answer.
      return ScriptedListener::Event(code, record);
    }
  } blocking;
  blocking.entered = &entered;
  blocking.release = &release;
  ASSERT_TRUE(StartCreation(list_, temp_.path(), &blocking, nullptr));
  // Once this returns the worker is known to be inside the scan; without it the second start could
  // come before the first had begun its work.
  ASSERT_TRUE(entered.Wait(10000));
  EXPECT_TRUE(JobOf(list_).worker.IsBusy());
  // Refused at once instead of queued. The scan that runs is not disturbed: it still ends with its
  // four items.
  EXPECT_FALSE(StartCreation(list_, temp_.path(), nullptr, nullptr));
  release.Set();
  // The worker uses the listener and both events, which are locals, so it has to be finished
  // before the test returns.
  JobOf(list_).worker.Join();
  EXPECT_EQ(JobOf(list_).result, kResultOk);
  EXPECT_EQ(list_.items.GetCount(), 4u);
}

}  // namespace

// Enough files for the scan to read ahead on helper threads.
class CreationScanManyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The title and the file name carry the same number, f120.mp3 and T120, so a test can tell
    // whether an item was filled from its own file.
    for (int i = 0; i < kFiles; ++i)
      temp_.WriteFile("f" + std::to_string(i) + ".mp3", Mp3File("T" + std::to_string(i)));
    CFileTool tool;
    // The walk order is taken from the file tool and not assumed, because f10 may come before or
    // after f2. The tests use walk_ both as the expected order and to pick a file by its place.
    ASSERT_TRUE(tool.WalkFiles(temp_.path().c_str(), "MP3", &walk_));
    ASSERT_EQ(walk_.size(), static_cast<std::size_t>(kFiles));
  }
  Result Scan(IEngineListener* progress, JobFileReader reader) {
    EXPECT_TRUE(StartCreation(list_, temp_.path(), progress, nullptr, reader));
    JobOf(list_).worker.Join();
    return JobOf(list_).result;
  }
  static constexpr int kFiles = 300;
  TempFolder temp_;
  std::vector<std::string> walk_;
  CMediaList list_;
};

TEST_F(CreationScanManyTest, FilesReadAheadAreReportedAndListedInWalkOrder) {
  TroubleReader trouble;
  // Two places well into the walk, where helpers have had time to read ahead of the job.
  const std::string locked = walk_[120], broken = walk_[200];
  trouble.lockedReads[locked] = 2;
  trouble.broken[broken] = kMediaStreamFailed;
  ScriptedListener progress;
  // Retries a locked file and skips one that failed otherwise. The order of the two tests matters:
  // kMediaFileError is a failure too and would be skipped if Failed were asked first.
  progress.decide = [&](int, const EngineEventRecord& record) {
    if (record.code == kMediaFileError) return EngineAnswer::kRetry;
    return Failed(record.code) ? EngineAnswer::kSkip : EngineAnswer::kGoOn;
  };
  ASSERT_EQ(Scan(&progress, trouble.Reader()), kResultOk);
  std::vector<std::string> reported;
  // Drops a path only when it repeats the one before it. A retry reported later, after other
  // files, would stay in and fail the comparison with the walk.
  for (const auto& seen : progress.Of(3))
    if (reported.empty() || reported.back() != seen.text) reported.push_back(seen.text);
  EXPECT_EQ(reported, walk_) << "every file once, in walk order, its retries right after it";
  // 302 events: 300 files, the skipped one among them, and two repeats of the locked one.
  EXPECT_EQ(progress.Of(3).size(), static_cast<std::size_t>(kFiles + 2));
  // The failed read made ahead counts as the first of the three, so the job reads twice more
  // itself and does not begin again.
  EXPECT_EQ(trouble.ReadsOf(locked), 3);
  EXPECT_EQ(trouble.ReadsOf(walk_[0]), 1) << "a file read ahead is not read again";

  std::vector<std::string> expected = walk_;
  expected.erase(expected.begin() + 200);
  EXPECT_EQ(ItemPaths(list_), expected);
  for (ItemPosition p = list_.items.GetHeadPosition(); !list_.items.IsEnd(p);) {
    const CMediaItem& item = list_.items.GetNext(p);
    // Holds because the record keeps the file name without its extension: "f120" without its first
    // letter is "120", and the title is "T120".
    EXPECT_EQ("T" + Text(item.record.fileName, 260).substr(1), Text(item.record.title, 128))
        << "each item is the read of its own file";
  }
}

// The names in a folder of the store.
std::vector<std::string> FileNames(const TempFolder& folder) {
  // Lists whatever is in the folder, so a temporary file left behind shows up. Sorted because
  // directory_iterator promises no order.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.hostPath()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The records written as the scan reads are the file a save after it writes:
// the same bytes (but for the path the header names), the same merge bases,
// whatever the files skipped and read again; and no other file is left.
TEST_F(CreationScanManyTest, ASaveAheadWritesWhatASaveAfterTheScanWrites) {
  TroubleReader trouble;
  // One file that needs a retry and one that is skipped, so records written ahead must neither
  // repeat the first nor keep the second.
  trouble.lockedReads[walk_[40]] = 1;
  trouble.broken[walk_[250]] = kMediaStreamFailed;
  ScriptedListener progress;
  progress.decide = [&](int, const EngineEventRecord& record) {
    if (record.code == kMediaFileError) return EngineAnswer::kRetry;
    return Failed(record.code) ? EngineAnswer::kSkip : EngineAnswer::kGoOn;
  };
  TempFolder store;
  // Bound to the folder before the file's name is known. The same object goes to the scan, which
  // fills it, and then to Save, which gives the result its name.
  CMediaItemList::SaveAhead ahead(store.path());
  ASSERT_TRUE(StartCreation(list_, temp_.path(), &progress, nullptr, trouble.Reader(), false, &ahead));
  JobOf(list_).worker.Join();
  ASSERT_EQ(JobOf(list_).result, kResultOk);
  ASSERT_EQ(list_.items.GetCount(), static_cast<std::size_t>(kFiles - 1));
  ASSERT_EQ(list_.items.Save(store.Join("ahead.MLF").c_str(), &ahead), kResultOk);
  EXPECT_EQ(FileNames(store), (std::vector<std::string>{"ahead.MLF"}));
  for (ItemPosition p = list_.items.GetHeadPosition(); !list_.items.IsEnd(p);) {
    const CMediaItem& item = list_.items.GetNext(p);
    // The save has to bring each item's merge base up to date, and the check must be that of the
    // record as it stands now.
    EXPECT_EQ(item.mergeBase.state, MergeState::kInFile);
    EXPECT_EQ(item.mergeBase.check, ItemContentCheck(item.record));
  }

  // The same list saved again, the usual way, elsewhere.
  ASSERT_EQ(list_.items.Save(store.Join("after.MLF").c_str()), kResultOk);
  std::string ahead_bytes = store.ReadFile("ahead.MLF");
  const std::string after_bytes = store.ReadFile("after.MLF");
  ASSERT_EQ(ahead_bytes.size(), after_bytes.size());
  // The header is the start of the file, so the member's offset in the struct is also its offset
  // in the file. Replacing the field by one of the same size leaves the rest of the bytes where
  // they were.
  const std::size_t at = offsetof(MediaListHeader, savePath);
  ahead_bytes.replace(at, sizeof(MediaListHeader::savePath), after_bytes, at, sizeof(MediaListHeader::savePath));
  EXPECT_TRUE(ahead_bytes == after_bytes) << "the same file";

  CMediaItemList loaded;
  ASSERT_EQ(loaded.Load(store.Join("ahead.MLF").c_str()), kResultOk);
  EXPECT_EQ(loaded.GetCount(), static_cast<std::size_t>(kFiles - 1));
  // The header carries the final path, although the name was chosen only after the records had
  // been written.
  EXPECT_EQ(Text(loaded.header.savePath, sizeof loaded.header.savePath), store.Join("ahead.MLF"));
}

// Whatever the records written ahead cannot stand for, the save writes the
// usual way: a list changed after the scan, a name already taken (refused as
// before, the file there kept), a save elsewhere; a scan cancelled or a save
// ahead never saved leaves nothing behind.
TEST_F(CreationScanManyTest, ASaveAheadThatCannotServeGivesTheUsualSaveAndLeavesNoFile) {
  TempFolder store, elsewhere;
  // One scan with the save ahead and the listener of each case. The blocks below share the list
  // and the store, so the expected names in the store grow from block to block.
  const auto scan = [&](CMediaItemList::SaveAhead* ahead, IEngineListener* progress) {
    EXPECT_TRUE(StartCreation(list_, temp_.path(), progress, nullptr, {}, false, ahead));
    JobOf(list_).worker.Join();
    return JobOf(list_).result;
  };
  {
    SCOPED_TRACE("an item removed after the scan");
    CMediaItemList::SaveAhead ahead(store.path());
    ASSERT_EQ(scan(&ahead, nullptr), kResultOk);
    // The list now has one item fewer than the records written ahead. The 299 loaded below show
    // that those records were not used as they were.
    list_.items.RemoveAt(list_.items.GetHeadPosition());
    ASSERT_EQ(list_.items.Save(store.Join("less.MLF").c_str(), &ahead), kResultOk);
    CMediaItemList loaded;
    ASSERT_EQ(loaded.Load(store.Join("less.MLF").c_str()), kResultOk);
    EXPECT_EQ(loaded.GetCount(), static_cast<std::size_t>(kFiles - 1));
    EXPECT_EQ(FileNames(store), (std::vector<std::string>{"less.MLF"}));
  }
  {
    SCOPED_TRACE("a name taken");
    store.WriteFile("taken.MLF", "someone else's");
    CMediaItemList::SaveAhead ahead(store.path());
    ASSERT_EQ(scan(&ahead, nullptr), kResultOk);
    // An existing file is never overwritten. The listing below is made while the save ahead still
    // lives, so the refused save itself must have removed what was written ahead.
    EXPECT_EQ(list_.items.Save(store.Join("taken.MLF").c_str(), &ahead), kListFileError);
    EXPECT_EQ(list_.items.lastFileError, platform::kFileAlreadyExists);
    EXPECT_EQ(store.ReadFile("taken.MLF"), "someone else's");
    EXPECT_EQ(FileNames(store), (std::vector<std::string>{"less.MLF", "taken.MLF"}));
    // The next name, as the tool picks one: written the usual way.
    ASSERT_EQ(list_.items.Save(store.Join("next.MLF").c_str(), &ahead), kResultOk);
    CMediaItemList loaded;
    ASSERT_EQ(loaded.Load(store.Join("next.MLF").c_str()), kResultOk);
    EXPECT_EQ(loaded.GetCount(), static_cast<std::size_t>(kFiles));
  }
  {
    SCOPED_TRACE("saved in another folder");
    CMediaItemList::SaveAhead ahead(store.path());
    ASSERT_EQ(scan(&ahead, nullptr), kResultOk);
    // The store is not checked here but by the last assertion of the test, after the save ahead
    // for it has been destroyed.
    ASSERT_EQ(list_.items.Save(elsewhere.Join("there.MLF").c_str(), &ahead), kResultOk);
    EXPECT_EQ(FileNames(elsewhere), (std::vector<std::string>{"there.MLF"}));
  }
  {
    SCOPED_TRACE("cancelled, and never saved");
    CMediaItemList::SaveAhead cancelled(store.path());
    ScriptedListener progress;
    // Three files are accepted and the fourth cancels, so some records may already have been
    // written.
    progress.answers[3] = {0, 0, 0, EngineAnswer::kCancel};
    ASSERT_EQ(scan(&cancelled, &progress), kJobCancelled);
    {
      // The inner scope destroys this one unsaved while the cancelled one still exists; both are
      // gone before the store is listed.
      CMediaItemList::SaveAhead unused(store.path());
      ASSERT_EQ(scan(&unused, nullptr), kResultOk);
    }
  }
  EXPECT_EQ(FileNames(store), (std::vector<std::string>{"less.MLF", "next.MLF", "taken.MLF"}));
}

TEST_F(CreationScanManyTest, CancelWhileFilesAreReadAhead) {
  ScriptedListener progress;
  // Five files are accepted and the sixth cancels: six events, however many files the helpers have
  // read by then.
  progress.answers[3] = {0, 0, 0, 0, 0, EngineAnswer::kCancel};
  ASSERT_EQ(Scan(&progress, {}), kJobCancelled);
  EXPECT_EQ(progress.Of(3).size(), 6u);
  EXPECT_EQ(list_.items.GetCount(), 0u);
  // Free for the next job at once.
  ASSERT_EQ(Scan(nullptr, {}), kResultOk);
  EXPECT_EQ(list_.items.GetCount(), static_cast<std::size_t>(kFiles));
}

TEST_F(CreationScanManyTest, HelpersFarAheadOfAWaitingJobReadRunsOfFilesEachOnce) {
  // The job waits at the first file until the helpers have read nearly all:
  // far ahead of it they claim files in runs. Then it goes on, or cancels.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "go on");
    TroubleReader trouble;
    ScriptedListener progress;
    // Makes the job wait once, at its first file; the later events are answered at once.
    bool waited = false;
    progress.decide = [&](int event, const EngineEventRecord&) {
      if (event == EngineEvent::kFileRead && !waited) {
        waited = true;
        // A limit of ten seconds, so helpers that stop early cannot hang the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (trouble.Order().size() < static_cast<std::size_t>(kFiles) && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return cancel ? EngineAnswer::kCancel : EngineAnswer::kGoOn;
      }
      return EngineAnswer::kGoOn;
    };
    // Empties the list so that the second pass does not start from the items of the first.
    list_.items.Reset();
    ASSERT_EQ(Scan(&progress, trouble.Reader()), cancel ? kJobCancelled : kResultOk);
    // Holds for the cancelled pass too: the wait lets the reads finish before the cancel is
    // answered.
    EXPECT_EQ(trouble.Order().size(), static_cast<std::size_t>(kFiles)) << "every file read once";
    for (const std::string& path : walk_) EXPECT_EQ(trouble.ReadsOf(path), 1) << path;
    if (cancel) {
      // What was read ahead is not reported: 300 files were read, one event was sent and nothing
      // is listed.
      EXPECT_EQ(progress.Of(EngineEvent::kFileRead).size(), 1u);
      EXPECT_EQ(list_.items.GetCount(), 0u);
      continue;
    }
    const auto reads = progress.Of(EngineEvent::kFileRead);
    ASSERT_EQ(reads.size(), static_cast<std::size_t>(kFiles));
    for (std::size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(reads[i].text, walk_[i]);
      EXPECT_EQ(Text(reads[i].item.record.fullPath, 260), walk_[i]);
    }
    EXPECT_EQ(ItemPaths(list_), walk_);
  }
}

TEST_F(CreationScanManyTest, TheFileReaderServesManyThreadsAtOnce) {
  // More threads than the readers' slots at times, in two waves: each read
  // gets a reader of its own, whichever thread it comes from.
  const JobFileReader read = MediaFileJobReader();
  platform::Guid listId{};
  listId.data1 = 7;
  const VolumeRecord volume{};
  for (int wave = 0; wave < 2; ++wave) {
    std::vector<std::thread> threads;
    // One counter for each thread. No two threads write the same element, so no lock is needed,
    // and the counts are read only after the joins.
    std::vector<int> wrong(40);
    for (int t = 0; t < 40; ++t) {
      // t is captured by value because the loop changes it while the threads run; the rest
      // outlives them and is captured by reference.
      threads.emplace_back([&, t] {
        CMediaItem item;
        // Steps of 40 share the files out without overlap: thread 0 reads 0, 40 up to 280, eight
        // files, and thread 39 reads 39 up to 279, seven. The item is used again for each read, so
        // leftovers of the file before would show in the title.
        for (int i = t; i < kFiles; i += 40) {
          int cause = 0;
          if (Failed(read(walk_[i], &item, listId, volume, &cause)) ||
              Text(item.record.title, 128) != "T" + Text(item.record.fileName, 260).substr(1))
            ++wrong[static_cast<std::size_t>(t)];
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 40; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << wave << " " << t;
  }
}

TEST_F(CreationScanManyTest, SeveralReadersAheadKeepTheEventsInWalkOrder) {
  TroubleReader slow;
  // Makes each read long enough for several to overlap, and lets later files finish before earlier
  // ones.
  slow.delay = std::chrono::microseconds(300);
  ScriptedListener progress;
  ASSERT_EQ(Scan(&progress, slow.Reader()), kResultOk);
  EXPECT_GT(slow.MostAtOnce(), 1) << "files are read on several threads at once";

  // The job's events and their numbers are those of one reader.
  E expected{EngineEvent::kSearchStarted, EngineEvent::kFilesFound};
  // As many file events as files, with one start, one count, one key map event and one end: 304
  // codes, in which no trace of the helpers appears.
  expected.insert(expected.end(), kFiles, EngineEvent::kFileRead);
  expected.push_back(EngineEvent::kBuildingKeyMaps);
  expected.push_back(EngineEvent::kCreationEnded);
  EXPECT_EQ(progress.Codes(), expected);
  const auto reads = progress.Of(EngineEvent::kFileRead);
  ASSERT_EQ(reads.size(), static_cast<std::size_t>(kFiles));
  for (std::size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(reads[i].index, static_cast<std::int32_t>(i));
    EXPECT_EQ(reads[i].total, kFiles);
    EXPECT_EQ(reads[i].text, walk_[i]);
    ASSERT_TRUE(reads[i].hasItem);
    EXPECT_EQ(Text(reads[i].item.record.fullPath, 260), walk_[i]) << "each event carries its own file's item";
  }
  EXPECT_EQ(ItemPaths(list_), walk_);
}

TEST_F(CreationScanManyTest, ReadsThatWaitForTheDeviceGetMoreReadersThanProcessors) {
  // Each read waits as one from a disk would; the processors stay idle. A
  // busy disk or a share answers in milliseconds, a local disk with few
  // reads in flight in a hundred or two microseconds each.
  for (const auto delay : {std::chrono::microseconds(2000), std::chrono::microseconds(120)}) {
    SCOPED_TRACE(delay.count());
    TroubleReader slow;
    slow.delay = delay;
    ASSERT_EQ(Scan(nullptr, slow.Reader()), kResultOk);
    EXPECT_EQ(list_.items.GetCount(), static_cast<std::size_t>(kFiles));
    // From the cache one reader a processor (and the job, which may read a
    // file no helper has); on a fixed disk up to HelpersFor. Where that is
    // no more, there is nothing to grow into.
    const unsigned processors = platform::UsableProcessors();
    // The limit for this machine. With 16 processors the table in HelpersByDriveKindAndProcessors
    // gives 16 helpers, which is not above 17, so such a machine gets the weaker check that reads
    // overlap at all.
    const std::size_t most = CReadAhead::HelpersFor(kFiles, platform::kDriveFixed, processors);
    if (most > processors + 1)
      EXPECT_GT(slow.MostAtOnce(), static_cast<int>(processors) + 1) << "of at most " << most;
    else
      EXPECT_GT(slow.MostAtOnce(), 1);
  }
}

TEST_F(CreationScanManyTest, RetrySkipAndCancelWhileSeveralReadersAreAhead) {
  // Each case: the answers to the file events by index; the result; the
  // items listed; how often file 40 is read.
  const struct {
    const char* name;
    // Keyed by the index in the event, not by the place in the walk; the two agree up to the first
    // skip.
    std::map<int, int> answers;
    Result result;
    std::size_t items;
    int readsOf40;
  } cases[] = {
      {"retry", {{40, EngineAnswer::kRetry}}, kResultOk, kFiles, 2},
      {"skip", {{40, EngineAnswer::kSkip}}, kResultOk, kFiles - 1, 1},
      {"cancel", {{40, EngineAnswer::kCancel}}, kJobCancelled, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TroubleReader slow;
    slow.delay = std::chrono::microseconds(300);
    ScriptedListener progress;
    // A copy for each case, since answers are removed as they are given and the table is const.
    std::map<int, int> left = c.answers;
    progress.decide = [&](int code, const EngineEventRecord& record) {
      if (code != EngineEvent::kFileRead) return EngineAnswer::kGoOn;
      auto answer = left.find(record.index);
      if (answer == left.end()) return EngineAnswer::kGoOn;
      // Copied before the erase, which invalidates the iterator. The removal matters for a skip as
      // well: the index does not advance, so the next file also arrives as 40 and would be skipped
      // too.
      const int a = answer->second;
      left.erase(answer);  // a retried file is taken the second time
      return a;
    };
    ASSERT_EQ(Scan(&progress, slow.Reader()), c.result);
    EXPECT_EQ(list_.items.GetCount(), c.items);
    // Twice for the retry. Skipping or cancelling uses the one read that was made ahead.
    EXPECT_EQ(slow.ReadsOf(walk_[40]), c.readsOf40);
    const auto reads = progress.Of(EngineEvent::kFileRead);
    std::vector<std::string> reported;
    for (const auto& seen : reads) reported.push_back(seen.text);
    if (c.result == kJobCancelled) {
      // The first 41 files, the cancelled one at place 40 included, and none of those read beyond
      // it.
      EXPECT_EQ(reported, std::vector<std::string>(walk_.begin(), walk_.begin() + 41));
      // Nobody reads on once the job has ended: its helpers are gone.
      const std::size_t done = slow.Order().size();
      // Much longer than the 300 microseconds of a read, so a helper still at work would add to
      // the count.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(slow.Order().size(), done);
    } else {
      // 1 for the retry and 0 for the skip. With a retry, events 40 and 41 are both file 40 and
      // event 42 is file 41; with a skip, event 41 is already file 41.
      const std::size_t repeats = c.readsOf40 - 1;
      EXPECT_EQ(reads.size(), kFiles + repeats);
      EXPECT_EQ(reads[40].text, walk_[40]);
      EXPECT_EQ(reads[40 + repeats].text, walk_[40]);
      EXPECT_EQ(reads[41 + repeats].text, walk_[41]);
    }
  }
  // The list is free for the next job at once.
  ASSERT_EQ(Scan(nullptr, {}), kResultOk);
  EXPECT_EQ(list_.items.GetCount(), static_cast<std::size_t>(kFiles));
}

TEST(CreationScanReadAheadTest, HelpersByDriveKindAndProcessors) {
  const struct {
    std::size_t files;
    std::uint32_t type;
    unsigned processors;
    // Threads besides the job itself, so 0 means that the job reads alone. For many files the rows
    // give four a processor, 1 to 4, 2 to 8 and 4 to 16, and stay at 16 for 16 processors.
    std::size_t helpers;
  } cases[] = {
      // A drive whose head seeks keeps one reader: the job itself.
      {10000, platform::kDriveCdRom, 16, 0},
      {10000, platform::kDriveRemovable, 16, 0},
      // Others read ahead on as many helpers as keep a disk's queue full.
      {10000, platform::kDriveFixed, 16, 16},
      {10000, platform::kDriveFixed, 2, 8},
      {10000, platform::kDriveFixed, 1, 4},
      {10000, platform::kDriveRemote, 4, 16},
      {10000, platform::kDriveRamDisk, 2, 8},
      // Few files need no helpers, or few.
      {10, platform::kDriveFixed, 16, 0},
      {100, platform::kDriveFixed, 16, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CReadAhead::HelpersFor(c.files, c.type, c.processors), c.helpers)
        << c.files << " files, type " << c.type << ", " << c.processors << " processors";
}
