// The jobs and the collection on drives of the posix drive table: naming
// by drive kind, and lists whose disc moved, left, or whose server went.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/results/EngineResults.h"
#include "catalogue/MediaListCollection.h"
#include "engine/CollectionLoader.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/MediumLocation.h"
#include "engine/Recheck.h"
#include "platform/posix/DriveTable.h"
#include "support/AudioFixtures.h"
#include "support/FieldString.h"
#include "support/JobFixtures.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using platform::posix::DriveTable;
using platform::posix::Volume;

// Every test works on one host folder with two songs, mapped under a drive or share of its choice.
// The usual course is to map it, scan it into list_, change the table as if the disc had moved or
// the server had gone, and then load, locate or recheck the list.
class EngineDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DriveTable::Instance().Reset();
    fs::create_directories(temp_.hostPath() + "/disc/album");
    temp_.WriteFile("disc\\album\\one.mp3", Mp3File("One"));
    temp_.WriteFile("disc\\two.mp3", Mp3File("Two"));
    // Holds the stored list for LoadStored, and serves as the folder of a different disc where a
    // test needs one.
    fs::create_directories(temp_.hostPath() + "/store");
  }
  void TearDown() override { DriveTable::Instance().Reset(); }

  // Label, serial and total are the same on every call, so two drives set from it stand for one
  // medium in two places. Kind and free space are what the tests vary.
  Volume Disc(std::uint32_t type = platform::kDriveCdRom, std::uint64_t free = 0) const {
    Volume disc;
    disc.hostFolder = temp_.hostPath() + "/disc";
    disc.type = type;
    disc.label = "MY_DISC";
    disc.serial = 0x12345678;
    disc.total = 681574400;
    disc.free = disc.freeToCaller = free;
    return disc;
  }

  Result Scan(const std::string& folder) {
    EXPECT_TRUE(StartCreation(list_, folder, nullptr, nullptr));
    // The scan runs on a worker thread; the result may be read only once that thread has ended.
    JobOf(list_).worker.Join();
    return JobOf(list_).result;
  }

  // Stores the scanned list and loads the store as the program starts.
  void LoadStored(CMediaListCollection* collection) {
    // Saved with the paths of the scan, so whatever a test changes in the drive table between Scan
    // and this call is what the loading has to cope with.
    ASSERT_EQ(list_.items.Save(temp_.Join("store\\list.MLF").c_str()), kResultOk);
    ASSERT_TRUE(LoadAll(*collection, temp_.Join("store")));
    ASSERT_EQ(collection->lists().size(), 1u);
  }

  // In list order, which is what the reader test compares. The tests that care only about which
  // files are there sort the result first.
  static std::vector<std::string> Paths(CMediaList& list) {
    std::vector<std::string> paths;
    for (ItemPosition p = list.items.GetHeadPosition(); !list.items.IsEnd(p);)
      paths.push_back(Text(list.items.GetNext(p).record.fullPath, 260));
    return paths;
  }

  static bool AllFlagged(CMediaList& list, std::uint32_t flag) {
    // An empty list gives false, so a check cannot pass for want of items. The opposite,
    // EXPECT_FALSE, says no more than that at least one item lacks the flag.
    for (ItemPosition p = list.items.GetHeadPosition(); !list.items.IsEnd(p);)
      if ((list.items.GetNext(p).record.flags & flag) == 0) return false;
    return list.items.GetCount() > 0;
  }

  TempFolder temp_;
  CMediaList list_;
  // Keeps the messages the engine shows, so that a test can insist there were none.
  RecordingMessages messages_;
};

TEST_F(EngineDrivesTest, ListsAreNamedByTheirDriveKind) {
  const struct {
    std::uint32_t type;
    const char* folder;
    std::uint32_t flags;
    const char* title;
  } cases[] = {
      {platform::kDriveCdRom, "E:\\album", ListFlag::kRemovable, "MY_DISC"},
      {platform::kDriveRemovable, "E:\\", ListFlag::kRemovable, "MY_DISC"},
      {platform::kDriveFixed, "E:\\album", ListFlag::kFixed, "album"},
      {platform::kDriveFixed, "E:\\", ListFlag::kFixed, ""},
      {platform::kDriveRemote, "E:\\album", ListFlag::kNetwork, "album"},
      {platform::kDriveRamDisk, "E:\\album", ListFlag::kRamDisk, "album"},
      {platform::kDriveUnknown, "E:\\album", ListFlag::kOtherDrive, "album"},
  };
  // CD-ROM and removable drives take the volume label as title, even for a scan of a folder on
  // them. The other kinds take the name of the scanned folder, which leaves the title empty for a
  // drive's root.
  for (const auto& c : cases) {
    DriveTable::Instance().SetDrive('E', Disc(c.type));
    ASSERT_EQ(Scan(c.folder), kResultOk) << c.folder;
    EXPECT_EQ(list_.items.header.listFlags, c.flags | ListFlag::kScanned) << c.type << " " << c.folder;
    EXPECT_EQ(Text(list_.items.header.title, 256), c.title) << c.type << " " << c.folder;
    EXPECT_EQ(list_.items.header.volume.driveType, c.type);
  }
  // The volume given here is of the CD-ROM kind, yet the list counts as a network one: for a share
  // the path decides.
  DriveTable::Instance().SetShare("SERVER", "music", Disc());
  ASSERT_EQ(Scan("\\\\SERVER\\music\\album"), kResultOk);
  EXPECT_EQ(list_.items.header.listFlags, ListFlag::kNetwork | ListFlag::kScanned);
  EXPECT_EQ(Text(list_.items.header.title, 256), "album");
}

TEST_F(EngineDrivesTest, ACdListFollowsItsDiscIntoAnotherDrive) {
  DriveTable::Instance().SetDrive('E', Disc());
  ASSERT_EQ(Scan("E:\\"), kResultOk);
  DriveTable::Instance().RemoveDrive('E');
  // The old letter stays in use by a volume without the disc's label and serial, so finding some
  // drive at E: must not be enough.
  Volume other;
  other.hostFolder = temp_.hostPath() + "/store";
  DriveTable::Instance().SetDrive('E', other);
  DriveTable::Instance().SetDrive('H', Disc());
  CMediaListCollection collection;
  LoadStored(&collection);
  CMediaList& loaded = collection.lists().front();
  std::vector<std::string> paths = Paths(loaded);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"H:\\album\\one.mp3", "H:\\two.mp3"}));
  EXPECT_TRUE(AllFlagged(loaded, ItemFlag::kMediumFound));
  for (ItemPosition p = loaded.items.GetHeadPosition(); !loaded.items.IsEnd(p);) {
    const CMediaItem& item = loaded.items.GetNext(p);
    // Besides the new letter, each item must have been checked during the load and found usable.
    EXPECT_TRUE(item.IsValid());
    EXPECT_EQ(item.record.flags & ItemFlag::kNotChecked, 0u);
  }
  EXPECT_TRUE(messages_.shown.empty());
}

// The recheck reads only the list's own disc: the walk goes to the drive
// where the disc is now, never to the letter it was scanned from.
TEST_F(EngineDrivesTest, ARecheckWalksTheDriveWhereItsDiscIsNow) {
  DriveTable::Instance().SetDrive('D', Disc());
  ASSERT_EQ(Scan("D:\\"), kResultOk);
  // Same kind and sizes as the list's disc, with another label and serial. Its two songs would
  // turn up in the result if the walk went by the letter D:.
  Volume other = Disc();
  other.hostFolder = temp_.hostPath() + "/store";
  other.label = "DISC_TWO";
  other.serial = 0x0BADF00D;
  temp_.WriteFile("store\\other1.mp3", Mp3File("Other1"));
  temp_.WriteFile("store\\other2.mp3", Mp3File("Other2"));
  DriveTable::Instance().SetDrive('D', other);
  DriveTable::Instance().SetDrive('E', Disc());

  const struct {
    const char* what;
    bool locatedFirst;
  } cases[] = {{"as loaded by the tool", true}, {"never located", false}};
  for (const auto& c : cases) {
    CMediaList source, working;
    // Each case starts from the scanned list with its D: paths, so what the first case changes
    // cannot help the second.
    source.CopyFrom(list_);
    if (c.locatedFirst) Locate(source, true);
    working.CopyFrom(source);
    ASSERT_TRUE(StartRecheck(working, nullptr, nullptr, nullptr)) << c.what;
    JobOf(working).worker.Join();
    EXPECT_EQ(JobOf(working).result, kResultOk) << c.what;
    std::vector<std::string> paths = Paths(working);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"E:\\album\\one.mp3", "E:\\two.mp3"})) << c.what;
  }

  // In no drive: the list's folder is not there, whatever D: holds now.
  DriveTable::Instance().RemoveDrive('E');
  CMediaList working;
  working.CopyFrom(list_);
  ASSERT_TRUE(StartRecheck(working, nullptr, nullptr, nullptr));
  JobOf(working).worker.Join();
  // The recheck does start; the failure comes as the job's result, and the two items stay in the
  // list rather than being dropped as gone.
  EXPECT_EQ(JobOf(working).result, kRecheckNoIdList);
  EXPECT_EQ(working.items.GetCount(), 2u);
}

TEST_F(EngineDrivesTest, ACdListWhoseDiscIsInNoDriveStillLoadsWithEveryItemMissing) {
  DriveTable::Instance().SetDrive('E', Disc());
  ASSERT_EQ(Scan("E:\\album"), kResultOk);
  DriveTable::Instance().RemoveDrive('E');
  CMediaListCollection collection;
  LoadStored(&collection);
  // LoadStored has already checked that the list itself was loaded; a disc that is away marks the
  // items and brings up no message.
  EXPECT_TRUE(AllFlagged(collection.lists().front(), ItemFlag::kMissing));
  EXPECT_TRUE(messages_.shown.empty());
}

// Written to since the scan, and moved to another letter: still its medium.
TEST_F(EngineDrivesTest, ARemovableDiskWrittenToSinceTheScanIsStillItsMedium) {
  DriveTable::Instance().SetDrive('E', Disc(platform::kDriveRemovable, 4096));
  ASSERT_EQ(Scan("E:\\"), kResultOk);
  DriveTable::Instance().RemoveDrive('E');
  // Free space falls from 4096 to 2048 while label, serial and total stay, so free space must not
  // count when the medium is recognised.
  DriveTable::Instance().SetDrive('F', Disc(platform::kDriveRemovable, 2048));
  CMediaListCollection collection;
  LoadStored(&collection);
  CMediaList& loaded = collection.lists().front();
  EXPECT_TRUE(AllFlagged(loaded, ItemFlag::kMediumFound));
  EXPECT_FALSE(AllFlagged(loaded, ItemFlag::kMissing));
  std::vector<std::string> paths = Paths(loaded);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"F:\\album\\one.mp3", "F:\\two.mp3"}));
}

TEST_F(EngineDrivesTest, AShareListIsMissingWhenItsServerIsNotListed) {
  DriveTable::Instance().SetShare("SERVER", "music", Disc());
  ASSERT_EQ(Scan("\\\\SERVER\\music\\album"), kResultOk);
  EXPECT_EQ(Locate(list_, true), kLocateNothingToDo);
  // The single checks, asked directly: the share check accepts the list, the check for mapped
  // drives turns it away because its path names a server, and the search for a medium because it
  // is not removable.
  EXPECT_EQ(CheckShare(list_, true), kResultOk);
  EXPECT_EQ(CheckNetworkDrive(list_, true), kNetworkDriveIsNetworkPath);
  EXPECT_EQ(FindMediumDrive(list_, true), kMediumNotRemovable);
  EXPECT_FALSE(AllFlagged(list_, ItemFlag::kMissing));

  DriveTable::Instance().SetNetworkAvailable(false);
  // Two ways to lose a share: here the whole network is off, below the network is up and the share
  // is no longer listed.
  EXPECT_EQ(Locate(list_, true), kShareNoNetwork);
  DriveTable::Instance().SetNetworkAvailable(true);
  DriveTable::Instance().RemoveShare("SERVER", "music");
  CMediaListCollection collection;
  LoadStored(&collection);
  EXPECT_TRUE(AllFlagged(collection.lists().front(), ItemFlag::kMissing));
}

TEST_F(EngineDrivesTest, AMappedNetworkDriveIsMissingWhenItDoesNotAnswer) {
  DriveTable::Instance().SetDrive('N', Disc(platform::kDriveRemote));
  ASSERT_EQ(Scan("N:\\album"), kResultOk);
  // The mirror of the share's case: a path with a drive letter is no business of the share check,
  // though the list is a network one.
  EXPECT_EQ(CheckShare(list_, true), kShareNotNetworkPath);
  EXPECT_EQ(Locate(list_, true), kLocateNothingToDo);
  DriveTable::Instance().RemoveDrive('N');
  EXPECT_EQ(Locate(list_, true), kNetworkDriveVolumeFailed);
  EXPECT_TRUE(AllFlagged(list_, ItemFlag::kMissing));

  // A list that was never scanned is not marked as a network list, so both checks refuse it before
  // they look at a path.
  CMediaList fixed;
  EXPECT_EQ(CheckShare(fixed, true), kLocateNotNetworkList);
  EXPECT_EQ(CheckNetworkDrive(fixed, true), kLocateNotNetworkList);
}

}  // namespace

TEST_F(EngineDrivesTest, ADiscIsReadByOneReaderInWalkOrder) {
  // Enough files for several readers where the drive allows them, each
  // read taking a while, as a disc's does.
  for (int i = 0; i < 96; ++i) temp_.WriteFile("disc\\album\\t" + std::to_string(i) + ".mp3", Mp3File("T"));
  const struct {
    std::uint32_t type;
    bool oneReader;
  } cases[] = {
      {platform::kDriveCdRom, true},
      {platform::kDriveRemovable, true},
      {platform::kDriveFixed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    DriveTable::Instance().SetDrive('E', Disc(c.type));
    // New for each case, so its counts start afresh. It has to outlive the job that reads through
    // it, which the Join below ensures.
    TroubleReader watch;
    // Without a wait in each read, one reader might be through before a second has begun, and the
    // fixed drive would seem to have a single reader.
    watch.delay = std::chrono::microseconds(500);
    ASSERT_TRUE(StartCreation(list_, "E:\\", nullptr, nullptr, watch.Reader()));
    JobOf(list_).worker.Join();
    ASSERT_EQ(JobOf(list_).result, kResultOk);
    // The 96 files made above and the two from SetUp.
    ASSERT_EQ(list_.items.GetCount(), 98u);
    if (c.oneReader) {
      EXPECT_EQ(watch.MostAtOnce(), 1);
      // Deliberately not sorted: the order of reading has to match the order of the list item by
      // item.
      EXPECT_EQ(watch.Order(), Paths(list_)) << "the files are read in walk order";
    } else {
      // No order is checked here, since readers working side by side may overtake one another.
      EXPECT_GT(watch.MostAtOnce(), 1);
    }
  }
}
