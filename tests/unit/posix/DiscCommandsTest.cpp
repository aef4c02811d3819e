// velmodex-cli commands on a list of a disc that moved to another drive of
// the posix drive table: each writes the paths where the disc is now.
#include <gtest/gtest.h>

#include <filesystem>

#include "Commands.h"
#include "Host.h"
#include "platform/posix/DriveTable.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

using platform::posix::DriveTable;
using platform::posix::Volume;

class DiscCommandsTest : public CommandTest {
 protected:
  // The scan runs while the disc is in D:, so the list is made with D: paths. The same volume then
  // turns up as F:, and the commands have to find it there.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    fs::create_directories(home_.hostPath() + "/disc/album");
    home_.WriteFile("disc\\album\\one.mp3", Mp3File("One"));
    DriveTable::Instance().SetDrive('D', Disc());
    std::string out;
    ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/disc/album"}, &out), kExitOk) << errors_;
    DriveTable::Instance().RemoveDrive('D');
    DriveTable::Instance().SetDrive('F', Disc());
  }
  void TearDown() override {
    // The drive table is shared by the whole process, so both letters go. D: is removed here too
    // because SetUp can stop at a failed scan before it takes the disc out.
    DriveTable::Instance().RemoveDrive('D');
    DriveTable::Instance().RemoveDrive('F');
    CommandTest::TearDown();
  }

  // Called for both drives, so label and serial are the same before and after the move. The label
  // also names the list file, DISC_ONE.MLF.
  Volume Disc() const {
    Volume disc;
    disc.hostFolder = home_.hostPath() + "/disc";
    disc.type = platform::kDriveCdRom;
    disc.label = "DISC_ONE";
    disc.serial = 0x1234ABCD;
    disc.total = 681574400;
    return disc;
  }
};

TEST_F(DiscCommandsTest, CsvAndM3uWriteThePathsOfTheDriveTheDiscIsIn) {
  const std::string list = home_.hostPath() + "/Temp/DISC_ONE.MLF";
  ASSERT_TRUE(fs::exists(list));
  std::string out;
  ASSERT_EQ(Run(RunCsv, {list, "out.csv", "--fields", "10,17"}, &out), kExitOk) << errors_;
  // The second requested field is empty, which leaves the comma at the end of the line.
  EXPECT_EQ(home_.ReadFile("out.csv"), "\"F:\\album\\one.mp3\",\r\n");
  ASSERT_EQ(Run(RunM3u, {"out.m3u", list}, &out), kExitOk) << errors_;
  EXPECT_EQ(home_.ReadFile("out.m3u"), "F:\\album\\one.mp3\r\n");
  // For the host's players: its own paths in UTF-8, .m3u8 by default.
  ASSERT_EQ(Run(RunM3u, {"host", list, "--host-paths"}, &out), kExitOk) << errors_;
  EXPECT_EQ(home_.ReadFile("host.m3u8"), home_.hostPath() + "/disc/album/one.mp3\n");
}

TEST_F(DiscCommandsTest, ADriveTableThatHoldsNotTheCurrentFolderIsSaid) {
  // This table has D: alone, so loading it takes C: away and leaves the current folder on no
  // drive.
  home_.WriteFile("table.txt", "drive D: fixed " + home_.hostPath() + "/disc\n");
  const std::vector<std::string> args = {"--drives", home_.hostPath() + "/table.txt"};
  testing::internal::CaptureStderr();
  const int taken = HostOption(args, 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  DriveTable::Instance().Reset();  // C: again, for the test's own folders
  // Two arguments are consumed, the option and its file name, even though the complaint is
  // printed.
  EXPECT_EQ(taken, 2);
  EXPECT_NE(errors.find("no drive holds the current folder " + home_.hostPath()), std::string::npos) << errors;
}

}  // namespace
