// Finding a list's medium again through the posix drive table: discs that
// move between drives, free space that changes, servers that leave.
#include "engine/MediumLocation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/results/EngineResults.h"
#include "engine/FileQueries.h"
#include "platform/posix/DriveTable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using platform::posix::DriveTable;
using platform::posix::Volume;

// Checks that a stored volume record leads back to the drive that now holds the medium, and that
// share servers and mapped drives report whether they answer. The drives are simulated: each test
// fills the DriveTable, with folders of temp_ behind the volumes, and the functions under test
// answer from it. That table is one instance shared by the whole process, so it is reset both
// before and after each test. The disc tests take a record with RecordOf while the medium is in
// place, then change the table and ask FindDriveHolding, which gives a drive letter or 0.
class MediumLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DriveTable::Instance().Reset();
    fs::create_directories(temp_.hostPath() + "/disc1");
    fs::create_directories(temp_.hostPath() + "/disc2");
  }
  void TearDown() override { DriveTable::Instance().Reset(); }

  // The total size is the same for each disc made here, so two calls with equal label and serial
  // describe the same medium, whatever the free space.
  Volume Disc(const std::string& folder, const std::string& label, std::uint32_t serial, std::uint64_t free = 0) const {
    Volume disc;
    disc.hostFolder = temp_.hostPath() + "/" + folder;
    disc.type = platform::kDriveCdRom;
    disc.label = label;
    disc.serial = serial;
    disc.total = 681574400;
    disc.free = free;
    disc.freeToCaller = free;
    disc.fileSystem = "CDFS";
    return disc;
  }

  // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed
  // read the test goes on with a record that started out zeroed.
  static VolumeRecord RecordOf(const char* root) {
    VolumeRecord record{};
    EXPECT_TRUE(ReadVolumeRecord(root, &record)) << root;
    return record;
  }

  TempFolder temp_;
};

TEST_F(MediumLocationTest, FollowsADiscIntoAnotherDrive) {
  DriveTable::Instance().SetDrive('D', Disc("disc1", "DISC_ONE", 0x1234ABCD));
  const VolumeRecord stored = RecordOf("D:\\");
  EXPECT_EQ(FindDriveHolding(stored), 'D');

  // The old letter now holds another disc, so a search that trusted the letter alone would wrongly
  // answer D.
  DriveTable::Instance().RemoveDrive('D');
  DriveTable::Instance().SetDrive('D', Disc("disc2", "OTHER", 0x1111));
  DriveTable::Instance().SetDrive('G', Disc("disc1", "DISC_ONE", 0x1234ABCD));
  EXPECT_EQ(FindDriveHolding(stored), 'G');

  DriveTable::Instance().RemoveDrive('G');
  EXPECT_EQ(FindDriveHolding(stored), 0);
}

TEST_F(MediumLocationTest, EachPartOfTheIdentityCounts) {
  DriveTable::Instance().SetDrive('E', Disc("disc1", "SAME", 0xAAAA0001, 4096));
  const VolumeRecord stored = RecordOf("E:\\");
  // Each case differs from the stored record in one part only, so a match would show that this
  // part is not compared. "SAMe" differs in letter case alone: labels must be equal exactly,
  // unlike the server names below.
  const struct {
    const char* what;
    Volume now;
  } cases[] = {
      {"other serial, same label", Disc("disc1", "SAME", 0xAAAA0002, 4096)},
      {"other label", Disc("disc1", "SAMe", 0xAAAA0001, 4096)},
  };
  for (const auto& c : cases) {
    DriveTable::Instance().SetDrive('E', c.now);
    EXPECT_EQ(FindDriveHolding(stored), 0) << c.what;
  }
  Volume bigger = Disc("disc1", "SAME", 0xAAAA0001, 4096);
  // A difference of one byte, 681574401 against 681574400, is enough to make it another medium.
  bigger.total += 1;
  DriveTable::Instance().SetDrive('E', bigger);
  EXPECT_EQ(FindDriveHolding(stored), 0) << "other total size";
  // Fields outside the identity may differ: a medium written to since the
  // scan is still found.
  Volume renamedFs = Disc("disc1", "SAME", 0xAAAA0001, 4096);
  renamedFs.fileSystem = "UDF";
  DriveTable::Instance().SetDrive('E', renamedFs);
  EXPECT_EQ(FindDriveHolding(stored), 'E');
  DriveTable::Instance().SetDrive('E', Disc("disc1", "SAME", 0xAAAA0001, 2048));
  EXPECT_EQ(FindDriveHolding(stored), 'E') << "written to: free size changed";
}

// The record can be read from A, yet the search passes over A and B though both hold the medium.
// The same disc in Z is found, so the last letter is included.
TEST_F(MediumLocationTest, DrivesAAndBAreNeverLookedAt) {
  DriveTable::Instance().SetDrive('A', Disc("disc1", "FLOPPY", 0x42));
  DriveTable::Instance().SetDrive('B', Disc("disc1", "FLOPPY", 0x42));
  const VolumeRecord stored = RecordOf("A:\\");
  EXPECT_EQ(FindDriveHolding(stored), 0);
  DriveTable::Instance().SetDrive('Z', Disc("disc1", "FLOPPY", 0x42));
  EXPECT_EQ(FindDriveHolding(stored), 'Z');
}

TEST_F(MediumLocationTest, ServerOfAShareWhileTheNetworkListsIt) {
  Volume music;
  music.hostFolder = temp_.hostPath() + "/disc1";
  DriveTable::Instance().SetShare("SERVER", "music", music);
  EXPECT_EQ(FindServerOnNetwork("\\\\SERVER\\music\\rock"), kResultOk);
  EXPECT_EQ(FindServerOnNetwork("\\\\server\\music"), kResultOk) << "names compare without letter case";
  EXPECT_EQ(FindServerOnNetwork("\\\\OTHER\\music"), kShareServerNotFound);
  // A name that is only the beginning of a listed server's name must not match.
  EXPECT_EQ(FindServerOnNetwork("\\\\SERVE\\music"), kShareServerNotFound);

  DriveTable::Instance().RemoveShare("SERVER", "music");
  EXPECT_EQ(FindServerOnNetwork("\\\\SERVER\\music"), kShareServerNotFound);
  // The share is put back first, so the network being off is the only reason left to fail.
  DriveTable::Instance().SetShare("SERVER", "music", music);
  DriveTable::Instance().SetNetworkAvailable(false);
  EXPECT_EQ(FindServerOnNetwork("\\\\SERVER\\music"), kShareNoNetwork);
}

TEST_F(MediumLocationTest, EachAnswerOfTheNetworkEnumeration) {
  // A server the network does not list: only a listing says so, and a
  // failure that says nothing about the server takes it as there.
  const struct {
    const char* network;
    Result result;
  } cases[] = {
      {"on", kShareServerNotFound},     {"off", kShareNoNetwork}, {"extended-error", kShareExtendedError},
      {"invalid-parameter", kJobFatal}, {"failure", kResultOk},
  };
  const std::string table = temp_.hostPath() + "/drives.txt";
  for (const auto& c : cases) {
    // The temporary stream is closed at the end of this statement, so LoadFile reads the complete
    // text.
    std::ofstream(table) << "share \\\\SERVER\\music " << temp_.hostPath() << "/disc1\nnetwork " << c.network << "\n";
    std::string error;
    ASSERT_TRUE(DriveTable::Instance().LoadFile(table, &error)) << error;
    EXPECT_EQ(FindServerOnNetwork("\\\\OTHER\\music"), c.result) << c.network;
  }
}

TEST_F(MediumLocationTest, MappedNetworkDriveAnswersOrNot) {
  Volume mapped = Disc("disc1", "NET", 7);
  mapped.type = platform::kDriveRemote;
  DriveTable::Instance().SetDrive('N', mapped);
  // No music\a exists in the folder behind the drive, so the good result shows that only the drive
  // is probed, not the path below it.
  EXPECT_EQ(ProbeDriveRoot("N:\\music\\a"), kResultOk);
  DriveTable::Instance().RemoveDrive('N');
  EXPECT_EQ(ProbeDriveRoot("N:\\music\\a"), kNetworkDriveVolumeFailed);
}

}  // namespace
