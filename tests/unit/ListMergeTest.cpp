// Two programs on one TEMP folder: each loads the list, changes it, and
// saves; the second save merges with what the first wrote. Every pair of
// changes in both orders of saving, checked item by item in the file.
#include "catalogue/ListMerge.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "engine/EngineJob.h"
#include "engine/Recheck.h"
#include "platform/Event.h"
#include "platform/File.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/JobFixtures.h"
#include "support/ListFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "support/WholeNameFixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kBasePlays = 5;

// Answers every conflict as told, and remembers what it was asked.
class ScriptedConflicts : public IMergeConflicts {
 public:
  explicit ScriptedConflicts(MergeChoice answer) : answer_(answer) {}
  MergeChoice Choose(const CMediaItemList&, const std::string&, const std::vector<MergeConflict>& conflicts) override {
    for (const MergeConflict& conflict : conflicts) asked.push_back(conflict.kind);
    if (meanwhile) {
      auto run = std::move(meanwhile);
      run();
    }
    return answer_;
  }
  std::vector<MergeConflict::Kind> asked;
  std::function<void()> meanwhile;  // once, while the question is open: another program's save

 private:
  MergeChoice answer_;
};

enum class Op {
  kPlay,         // plays b and c once each
  kRecheck,      // b.mp3 gets a new title ("Beta" and the step), then the list is rechecked
  kRecheckOnly,  // the list is rechecked as the files are
  kAdd,          // d.mp3 appears, then the list is rechecked
  kRemove,       // a.mp3 goes, then the list is rechecked
  kRename,       // the list gets the side's title
  kDelete,       // the list file is deleted and the list dropped, as the tree's delete does
};

struct Item {
  const char* file;
  const char* title;
  std::uint32_t plays;
};
struct Expect {
  std::vector<Item> items;  // every item of the file, each once; empty with deleted
  const char* listTitle;
  bool deleted;
};
struct Case {
  const char* name;
  Op a, b;             // A changes first, then B (on disk too)
  MergeChoice answer;  // the second saver's answer to a conflict
  bool asked;          // whether the second saver meets a conflict
  Expect aSavesFirst, bSavesFirst;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ListMergeTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }

  // The music folder of three songs, and one list of them in the TEMP folder.
  void Fresh() {
    for (const std::string& folder : {music_.hostPath(), temp_.hostPath()})
      for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    fs::create_directories(music_.hostPath() + "/m");
    WriteSong("a.mp3", "Alpha", 0);
    WriteSong("b.mp3", "Beta", 0);
    WriteSong("c.mp3", "Gamma", 0);
    CMediaList scanned;
    ASSERT_TRUE(ScanFolder(scanned, music_.Join("m")));
    for (ItemPosition p = scanned.items.GetHeadPosition(); !scanned.items.IsEnd(p);) {
      MediaItemRecord& record = scanned.items.GetNext(p).record;
      record.playCount = kBasePlays;
      record.lastPlayed = 1000;
    }
    CopyText(scanned.items.header.title, 256, "music");
    ASSERT_EQ(scanned.items.Save(ListPath().c_str()), kResultOk);
  }

  std::string ListPath() const { return temp_.Join("music.MLF"); }

  // A file of the music folder with a time of its own, so that a recheck
  // sees every rewrite.
  void WriteSong(const std::string& name, const std::string& title, int step) {
    music_.WriteFile("m\\" + name, Mp3File(title));
    SetTime(name, step);
  }
  void SetTime(const std::string& name, int step) {
    fs::last_write_time(music_.hostPath() + "/m/" + name,
                        fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(10 * step));
  }

  // One program: its collection of the TEMP folder.
  struct Side {
    CMediaListCollection collection;
    CMediaList* list() { return collection.lists().empty() ? nullptr : &collection.lists().front(); }
  };

  void Load(Side* side) {
    ASSERT_TRUE(LoadAll(side->collection, temp_.path()));
    ASSERT_EQ(side->collection.lists().size(), 1u);
  }

  static CMediaItem* Find(CMediaList& list, const std::string& file) {
    for (ItemPosition p = list.items.GetHeadPosition(); !list.items.IsEnd(p);) {
      CMediaItem& item = list.items.GetNext(p);
      if (Text(item.record.fileName, 260) + ".mp3" == file) return &item;
    }
    return nullptr;
  }

  // The recheck as the window runs it: on a copy, copied back when it
  // succeeded, the list then marked modified.
  void Recheck(CMediaList& list) {
    CMediaList working;
    working.CopyFrom(list);
    platform::Event ended;
    ASSERT_TRUE(StartRecheck(working, nullptr, nullptr, &ended));
    ASSERT_TRUE(ended.Wait(20000));
    JobOf(working).worker.Join();
    ASSERT_EQ(JobOf(working).result, kResultOk);
    working.items.SetModified();
    list.CopyFrom(working);
  }

  void Apply(Side* side, Op op, int step, const char* name) {
    CMediaList& list = *side->list();
    switch (op) {
      case Op::kPlay:
        for (const char* file : {"b.mp3", "c.mp3"}) {
          CMediaItem* item = Find(list, file);
          ASSERT_NE(item, nullptr) << file;
          item->MarkPlayed();
        }
        list.items.SetModified();
        break;
      case Op::kRecheck:
        WriteSong("b.mp3", "Beta " + std::to_string(step), step);
        ASSERT_NO_FATAL_FAILURE(Recheck(list));
        break;
      case Op::kRecheckOnly: ASSERT_NO_FATAL_FAILURE(Recheck(list)); break;
      case Op::kAdd:
        WriteSong("d.mp3", "Delta", step);
        ASSERT_NO_FATAL_FAILURE(Recheck(list));
        break;
      case Op::kRemove:
        fs::remove(music_.hostPath() + "/m/a.mp3");
        ASSERT_NO_FATAL_FAILURE(Recheck(list));
        break;
      case Op::kRename:
        CopyText(list.items.header.title, 256, name);
        list.items.SetModified();
        break;
      case Op::kDelete:
        ASSERT_EQ(platform::RemoveFile(ListPath().c_str()), platform::kFileOk);
        side->collection.Remove(&list);
        break;
    }
  }

  void CheckFile(const Expect& expect, const std::string& label) {
    SCOPED_TRACE(label);
    if (expect.deleted) {
      EXPECT_FALSE(platform::FileExists(ListPath().c_str()));
      return;
    }
    CMediaList file;
    ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
    EXPECT_EQ(Text(file.items.header.title, 256), expect.listTitle);
    std::map<std::string, int> seen;
    for (ItemPosition p = file.items.GetHeadPosition(); !file.items.IsEnd(p);)
      ++seen[Text(file.items.GetNext(p).record.fileName, 260) + ".mp3"];
    EXPECT_EQ(seen.size(), expect.items.size());
    for (const Item& want : expect.items) {
      EXPECT_EQ(seen[want.file], 1) << want.file;
      const CMediaItem* item = Find(file, want.file);
      if (!item) continue;
      EXPECT_EQ(Text(item->record.title, 128), want.title) << want.file;
      EXPECT_EQ(item->record.playCount, want.plays) << want.file;
    }
  }

  TempFolder music_, temp_;
  RecordingMessages messages_;
};

const Case kCases[] = {
    {"play/play",
     Op::kPlay,
     Op::kPlay,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 7}, {"c.mp3", "Gamma", 7}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 7}, {"c.mp3", "Gamma", 7}}, "music", false}},
    {"play/recheck",
     Op::kPlay,
     Op::kRecheck,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 2", 6}, {"c.mp3", "Gamma", 6}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 2", 6}, {"c.mp3", "Gamma", 6}}, "music", false}},
    {"recheck/play",
     Op::kRecheck,
     Op::kPlay,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 6}, {"c.mp3", "Gamma", 6}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 6}, {"c.mp3", "Gamma", 6}}, "music", false}},
    // Both read the same new texts: nothing to ask.
    {"recheck/recheck, same texts",
     Op::kRecheck,
     Op::kRecheckOnly,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 5}, {"c.mp3", "Gamma", 5}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 5}, {"c.mp3", "Gamma", 5}}, "music", false}},
    // The file changed between the two reads: the second saver decides.
    {"recheck/recheck, other texts, mine",
     Op::kRecheck,
     Op::kRecheck,
     MergeChoice::kMine,
     true,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 2", 5}, {"c.mp3", "Gamma", 5}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 5}, {"c.mp3", "Gamma", 5}}, "music", false}},
    {"recheck/recheck, other texts, theirs",
     Op::kRecheck,
     Op::kRecheck,
     MergeChoice::kTheirs,
     true,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 1", 5}, {"c.mp3", "Gamma", 5}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta 2", 5}, {"c.mp3", "Gamma", 5}}, "music", false}},
    // The second recheck finds the new file too: one item for it.
    {"add/remove",
     Op::kAdd,
     Op::kRemove,
     MergeChoice::kMine,
     false,
     {{{"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}, {"d.mp3", "Delta", 0}}, "music", false},
     {{{"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}, {"d.mp3", "Delta", 0}}, "music", false}},
    {"remove/add",
     Op::kRemove,
     Op::kAdd,
     MergeChoice::kMine,
     false,
     {{{"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}, {"d.mp3", "Delta", 0}}, "music", false},
     {{{"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}, {"d.mp3", "Delta", 0}}, "music", false}},
    {"add/play",
     Op::kAdd,
     Op::kPlay,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}, {"d.mp3", "Delta", 0}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}, {"d.mp3", "Delta", 0}}, "music", false}},
    {"rename/play",
     Op::kRename,
     Op::kPlay,
     MergeChoice::kMine,
     false,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}}, "A", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}}, "A", false}},
    {"rename/rename, mine",
     Op::kRename,
     Op::kRename,
     MergeChoice::kMine,
     true,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}}, "B", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}}, "A", false}},
    {"rename/rename, theirs",
     Op::kRename,
     Op::kRename,
     MergeChoice::kTheirs,
     true,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}}, "A", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 5}, {"c.mp3", "Gamma", 5}}, "B", false}},
    // The player side saves last either way (the deleting side has nothing
    // to save).
    {"delete/play, written again",
     Op::kDelete,
     Op::kPlay,
     MergeChoice::kMine,
     true,
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}}, "music", false},
     {{{"a.mp3", "Alpha", 5}, {"b.mp3", "Beta", 6}, {"c.mp3", "Gamma", 6}}, "music", false}},
    {"delete/play, left deleted", Op::kDelete, Op::kPlay, MergeChoice::kTheirs, true, {{}, "", true}, {{}, "", true}},
    {"play/delete, left deleted", Op::kPlay, Op::kDelete, MergeChoice::kTheirs, true, {{}, "", true}, {{}, "", true}},
};

class ListMergeCases : public ListMergeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ListMergeCases, TheSecondSaveMergesTheFirstsChangesItemByItem) {
  const Case& c = GetParam();
  for (const bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "A saves first" : "B saves first");
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Side a, b;
    ASSERT_NO_FATAL_FAILURE(Load(&a));
    ASSERT_NO_FATAL_FAILURE(Load(&b));
    ASSERT_NO_FATAL_FAILURE(Apply(&a, c.a, 1, "A"));
    ASSERT_NO_FATAL_FAILURE(Apply(&b, c.b, 2, "B"));
    // The first saver meets the file as both read it; after a delete the
    // one side left saves alone, and answers as the second would.
    ScriptedConflicts first(MergeChoice::kMine), second(c.answer);
    Side& one = aFirst ? a : b;
    Side& two = aFirst ? b : a;
    const bool leftDeleted = c.answer == MergeChoice::kTheirs && (c.a == Op::kDelete || c.b == Op::kDelete);
    if (one.list()) {
      EXPECT_EQ(one.collection.SaveModified(two.list() ? first : second), !leftDeleted);
    }
    EXPECT_TRUE(first.asked.empty());
    if (two.list()) {
      EXPECT_EQ(two.collection.SaveModified(second), !leftDeleted);
    }
    // A delete leaves one side without a list: its partner is the one asked.
    const bool asked = !first.asked.empty() || !second.asked.empty();
    EXPECT_EQ(asked, c.asked);
    ASSERT_NO_FATAL_FAILURE(CheckFile(aFirst ? c.aSavesFirst : c.bSavesFirst, c.name));
    // Nothing was silently refused, and no second list appeared.
    for (const auto& shown : messages_.shown) ADD_FAILURE() << shown.text;
    messages_.shown.clear();
    std::size_t lists = 0;
    for (const auto& entry : fs::recursive_directory_iterator(temp_.hostPath()))
      lists += entry.path().extension() == ".MLF";
    EXPECT_EQ(lists, leftDeleted ? 0u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPair, ListMergeCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A list saved after a merge saves again over the merged file, and a later
// merge counts only what was done since: plays are never counted twice.
TEST_F(ListMergeTest, RepeatedSavesOfBothSidesCountEveryPlayOnce) {
  Side a, b;
  ASSERT_NO_FATAL_FAILURE(Load(&a));
  ASSERT_NO_FATAL_FAILURE(Load(&b));
  ScriptedConflicts none(MergeChoice::kMine);
  std::uint32_t plays = 0;
  for (int round = 0; round < 4; ++round) {
    for (Side* side : {&a, &b}) {
      for (int i = 0; i <= round; ++i) {
        Find(*side->list(), "b.mp3")->MarkPlayed();
        ++plays;
      }
      side->list()->items.SetModified();
      ASSERT_TRUE(side->collection.SaveModified(none));
    }
  }
  EXPECT_TRUE(none.asked.empty());
  CMediaList file;
  ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
  EXPECT_EQ(Find(file, "b.mp3")->record.playCount, kBasePlays + plays);
  // The side that saved last holds what the file holds.
  EXPECT_EQ(Find(*b.list(), "b.mp3")->record.playCount, kBasePlays + plays);
}

// A file that changes again while the user is asked is merged again before
// the merged list goes over it: the third program's plays stay.
TEST_F(ListMergeTest, ASaveMergesAgainWhenTheFileChangesInBetween) {
  Side a, b, c;
  ASSERT_NO_FATAL_FAILURE(Load(&a));
  ASSERT_NO_FATAL_FAILURE(Load(&b));
  ASSERT_NO_FATAL_FAILURE(Load(&c));
  ASSERT_NO_FATAL_FAILURE(Apply(&a, Op::kRename, 1, "A"));
  ASSERT_NO_FATAL_FAILURE(Apply(&b, Op::kRename, 2, "B"));
  ASSERT_NO_FATAL_FAILURE(Apply(&b, Op::kPlay, 2, "B"));
  ASSERT_NO_FATAL_FAILURE(Apply(&c, Op::kPlay, 3, "C"));
  ScriptedConflicts mine(MergeChoice::kMine);
  ASSERT_TRUE(a.collection.SaveModified(mine));
  ScriptedConflicts asked(MergeChoice::kMine);
  asked.meanwhile = [&] {
    ScriptedConflicts none(MergeChoice::kMine);
    ASSERT_TRUE(c.collection.SaveModified(none));
  };
  MergeReport report;
  ASSERT_EQ(SaveMerging(*b.list(), ListPath().c_str(), asked, &report), kResultOk);
  EXPECT_EQ(report.merges, 2);
  CMediaList file;
  ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
  EXPECT_EQ(Text(file.items.header.title, 256), "B");
  EXPECT_EQ(Find(file, "a.mp3")->record.playCount, kBasePlays);
  EXPECT_EQ(Find(file, "b.mp3")->record.playCount, kBasePlays + 2);
  EXPECT_EQ(Find(file, "c.mp3")->record.playCount, kBasePlays + 2);
}

// The whole texts of an item belong to its texts: they go where the texts
// go, whichever side saves first.
TEST_F(ListMergeTest, WholeTextsGoWithTheTextsTheyBelongTo) {
  for (const bool recheckerFirst : {true, false}) {
    SCOPED_TRACE(recheckerFirst ? "the recheck saves first" : "the plays save first");
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Side a, b;
    ASSERT_NO_FATAL_FAILURE(Load(&a));
    ASSERT_NO_FATAL_FAILURE(Load(&b));
    // Outside code page 932 (the test's macros spell out their arguments in it).
    const std::string title = u8"좋은 날", artist = u8"아이유";
    music_.WriteFile("m\\b.mp3", wholenames::SongBytes({"b.mp3", title, artist, true}));
    SetTime("b.mp3", 1);
    ASSERT_NO_FATAL_FAILURE(Recheck(*a.list()));
    ASSERT_EQ(Find(*a.list(), "b.mp3")->WholeText(WholeField::kTitle), title);
    ASSERT_NO_FATAL_FAILURE(Apply(&b, Op::kPlay, 2, "B"));
    ScriptedConflicts none(MergeChoice::kMine);
    ASSERT_TRUE((recheckerFirst ? a : b).collection.SaveModified(none));
    ASSERT_TRUE((recheckerFirst ? b : a).collection.SaveModified(none));
    EXPECT_TRUE(none.asked.empty());
    CMediaList file;
    ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
    const CMediaItem* item = Find(file, "b.mp3");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->WholeText(WholeField::kTitle), title);
    EXPECT_EQ(item->WholeText(WholeField::kArtist), artist);
    EXPECT_EQ(item->record.playCount, kBasePlays + 1);
  }
}

// The files a recheck passed over are kept with the list: a merged save
// keeps them whichever side saves first, and one that did not walk the
// folder since it read the file never puts back the files passed over
// before.
TEST_F(ListMergeTest, TheFilesARecheckPassedOverSurviveAMergedSave) {
  for (const bool recheckerFirst : {true, false}) {
    SCOPED_TRACE(recheckerFirst ? "the recheck saves first" : "the plays save first");
    ASSERT_NO_FATAL_FAILURE(Fresh());
    Side a, b;
    ASSERT_NO_FATAL_FAILURE(Load(&a));
    ASSERT_NO_FATAL_FAILURE(Load(&b));
    music_.WriteFile("m\\broken.mp3", "");
    ASSERT_NO_FATAL_FAILURE(Recheck(*a.list()));
    const PassedOverFiles passed = a.list()->items.passedOver;
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].key, music_.Join("m\\broken.mp3"));
    ASSERT_NO_FATAL_FAILURE(Apply(&b, Op::kPlay, 2, "B"));
    ScriptedConflicts none(MergeChoice::kMine);
    ASSERT_TRUE((recheckerFirst ? a : b).collection.SaveModified(none));
    ASSERT_TRUE((recheckerFirst ? b : a).collection.SaveModified(none));
    EXPECT_TRUE(none.asked.empty());
    CMediaList file;
    ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
    EXPECT_EQ(file.items.passedOver, passed);
    EXPECT_EQ(Find(file, "b.mp3")->record.playCount, kBasePlays + 1);

    // The file is mended and a recheck of the saved list takes it; the
    // other side, which read the list before, plays and saves: the mended
    // file is no longer passed over.
    Side c, d;
    ASSERT_NO_FATAL_FAILURE(Load(&c));
    ASSERT_NO_FATAL_FAILURE(Load(&d));
    WriteSong("broken.mp3", "Mended", 3);
    ASSERT_NO_FATAL_FAILURE(Recheck(*c.list()));
    EXPECT_TRUE(c.list()->items.passedOver.empty());
    ASSERT_NO_FATAL_FAILURE(Apply(&d, Op::kPlay, 4, "D"));
    ASSERT_TRUE(c.collection.SaveModified(none));
    ASSERT_TRUE(d.collection.SaveModified(none));
    CMediaList mended;
    ASSERT_EQ(mended.items.Load(ListPath().c_str()), kResultOk);
    EXPECT_TRUE(mended.items.passedOver.empty());
    EXPECT_NE(Find(mended, "broken.mp3"), nullptr);
  }
}

// The favourites' counter reset stands against the other side's old count;
// the other side's plays since are added on top.
TEST_F(ListMergeTest, ACounterResetStandsWithTheOtherSidesPlaysAfterIt) {
  Side a, b;
  ASSERT_NO_FATAL_FAILURE(Load(&a));
  ASSERT_NO_FATAL_FAILURE(Load(&b));
  a.list()->items.ResetPlayData();
  Find(*a.list(), "c.mp3")->MarkPlayed();
  a.list()->items.SetModified();
  ASSERT_NO_FATAL_FAILURE(Apply(&b, Op::kPlay, 2, "B"));
  ScriptedConflicts none(MergeChoice::kMine);
  ASSERT_TRUE(b.collection.SaveModified(none));
  ASSERT_TRUE(a.collection.SaveModified(none));
  CMediaList file;
  ASSERT_EQ(file.items.Load(ListPath().c_str()), kResultOk);
  EXPECT_EQ(Find(file, "a.mp3")->record.playCount, 0u);
  EXPECT_EQ(Find(file, "a.mp3")->record.lastPlayed, 0);
  EXPECT_EQ(Find(file, "b.mp3")->record.playCount, 1u);
  EXPECT_EQ(Find(file, "c.mp3")->record.playCount, 2u);
  EXPECT_GT(Find(file, "b.mp3")->record.lastPlayed, 1000);
}

// The check a load gives each item, the one a merge's scan of the file
// gives its record (in place, or by the reader where a record lies across
// the scan's buffer) and the one made from the item itself are one: a
// merge tells changed items from unchanged by them.
TEST_F(ListMergeTest, TheChecksOfALoadAScanAndAnItemAgree) {
  CMediaList big;
  CopyText(big.items.header.title, 256, "big");
  for (int i = 0; i < 400; ++i) {
    CMediaItem item = fixtures::MakeItem(i);
    item.record.flags |= i % 3 == 0 ? ItemFlag::kMissing : 0;  // status bits are left out
    item.record.playCount = static_cast<std::uint32_t>(i);
    big.items.AddTail(item);
  }
  const std::string path = temp_.Join("big.MLF");
  ASSERT_EQ(big.items.Save(path.c_str()), kResultOk);
  CMediaList loaded;
  ASSERT_EQ(loaded.items.Load(path.c_str()), kResultOk);
  CListFileScan scan;
  ASSERT_EQ(scan.Read(path.c_str()), kResultOk);
  ASSERT_EQ(scan.records.size(), 400u);
  std::size_t i = 0;
  std::set<std::uint32_t> checks;
  for (ItemPosition p = loaded.items.GetHeadPosition(); !loaded.items.IsEnd(p); ++p, ++i) {
    const CMediaItem& item = *p;
    SCOPED_TRACE(i);
    EXPECT_EQ(scan.records[i].itemId, item.record.itemId);
    EXPECT_EQ(scan.records[i].playCount, item.record.playCount);
    EXPECT_EQ(scan.records[i].check, item.mergeBase.check);
    EXPECT_EQ(ItemContentCheck(item.record), item.mergeBase.check);
    checks.insert(item.mergeBase.check);
  }
  EXPECT_EQ(checks.size(), 400u) << "items with other texts have other checks";
  // What the check leaves out: play data, status bits, the list id, the drive letter.
  CMediaItem item = *loaded.items.GetHeadPosition();
  const std::uint32_t before = ItemContentCheck(item.record);
  item.MarkPlayed();
  item.record.flags ^= ItemFlag::kMissing | ItemFlag::kNotChecked;
  item.record.listId.data1 ^= 1;
  item.record.fullPath[0] = 'Q';
  EXPECT_EQ(ItemContentCheck(item.record), before);
  item.record.title[0] ^= 1;
  EXPECT_NE(ItemContentCheck(item.record), before);
}

// The question names the list, the file and what differs, and says what
// each answer does.
TEST_F(ListMergeTest, TheQuestionNamesTheListAndWhatDiffers) {
  CMediaList list;
  ASSERT_EQ(list.items.Load(ListPath().c_str()), kResultOk);
  std::vector<MergeConflict> conflicts{
      {MergeConflict::kListTitle, {}, "", "A", "B"},
      {MergeConflict::kItemTexts, {}, "C:\\m\\b.mp3", "ﾀｲﾄﾙ「Beta 2」", "ﾀｲﾄﾙ「Beta 1」"}};
  const std::string question = ConflictQuestion(list.items, ListPath(), conflicts);
  EXPECT_NE(question.find("ﾒﾃﾞｨｱﾘｽﾄ「music」"), std::string::npos) << question;
  EXPECT_NE(question.find(ListPath()), std::string::npos);
  EXPECT_NE(question.find("・ﾘｽﾄ名: このﾌﾟﾛｸﾞﾗﾑ「A」、ほかのﾌﾟﾛｸﾞﾗﾑ「B」"), std::string::npos) << question;
  EXPECT_NE(question.find("・C:\\m\\b.mp3: このﾌﾟﾛｸﾞﾗﾑ ﾀｲﾄﾙ「Beta 2」、ほかのﾌﾟﾛｸﾞﾗﾑ ﾀｲﾄﾙ「Beta 1」"),
            std::string::npos)
      << question;
  const std::string deleted =
      ConflictQuestion(list.items, ListPath(), {{MergeConflict::kFileDeleted, {}, ListPath(), "music", ""}});
  EXPECT_NE(deleted.find("削除されました"), std::string::npos) << deleted;
  EXPECT_NE(deleted.find(ListPath()), std::string::npos);

  // Many points: the first few, then how many more.
  std::vector<MergeConflict> many(12, conflicts[1]);
  EXPECT_NE(DescribeConflicts(many, 8).find("ほか 4 件"), std::string::npos);
}

// The asking receiver puts the question through the program's messages.
TEST_F(ListMergeTest, AskingTakesThisProgramsVersionOnYes) {
  CMediaList list;
  ASSERT_EQ(list.items.Load(ListPath().c_str()), kResultOk);
  CAskConflicts ask;
  messages_.answers = {platform::MessageAnswer::kYes, platform::MessageAnswer::kNo};
  const std::vector<MergeConflict> conflicts{{MergeConflict::kListTitle, {}, "", "A", "B"}};
  EXPECT_EQ(ask.Choose(list.items, ListPath(), conflicts), MergeChoice::kMine);
  EXPECT_EQ(ask.Choose(list.items, ListPath(), conflicts), MergeChoice::kTheirs);
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0].kind, platform::MessageKind::kQuestion);
  messages_.shown.clear();
}

}  // namespace
