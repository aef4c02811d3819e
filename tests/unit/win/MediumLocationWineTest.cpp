// The medium search against the system's own drives. The test run sets up
// two CD-ROM drives under Wine and names them in VEL_WINE_DISCS
// ("R:LABEL:SERIAL S:LABEL:SERIAL"); elsewhere there is nothing to find.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "engine/FileQueries.h"
#include "engine/MediumLocation.h"
#include "platform/Drives.h"
#include "support/win/WineDrives.h"

namespace {

struct Disc {
  char letter;
  std::string label;
  std::uint32_t serial;
  std::string hostFolder;  // the Unix folder behind the drive
};

std::vector<Disc> DiscsOfTheTestRun() {
  std::vector<Disc> discs;
  const char* spec = std::getenv("VEL_WINE_DISCS");
  if (spec == nullptr) return discs;
  std::istringstream words(spec);
  std::string word;
  while (words >> word) {
    const std::size_t a = word.find(':'), b = word.find(':', a + 1), c = word.find(':', b + 1);
    if (a != 1 || b == std::string::npos || c == std::string::npos) continue;
    discs.push_back({word[0], word.substr(a + 1, b - a - 1),
                     static_cast<std::uint32_t>(std::strtoul(word.substr(b + 1, c - b - 1).c_str(), nullptr, 16)),
                     word.substr(c + 1)});
  }
  return discs;
}

class MediumLocationWine : public ::testing::Test {
 protected:
  void SetUp() override {
    discs_ = DiscsOfTheTestRun();
    if (discs_.size() < 2) GTEST_SKIP() << "no CD-ROM drives of the test run (VEL_WINE_DISCS)";
  }
  static VolumeRecord Refreshed(char letter) {
    VolumeRecord record{};
    const char root[] = {letter, ':', '\\', '\0'};
    EXPECT_TRUE(ReadVolumeRecord(root, &record)) << root;
    return record;
  }
  std::vector<Disc> discs_;
};

TEST_F(MediumLocationWine, TheDrivesAreCdRomsWithTheirLabelsAndSerials) {
  for (const Disc& disc : discs_) {
    const VolumeRecord record = Refreshed(disc.letter);
    EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveCdRom)) << disc.letter;
    EXPECT_EQ(FieldText(record.label, sizeof record.label), disc.label) << disc.letter;
    EXPECT_EQ(record.serial, disc.serial) << disc.letter;
    EXPECT_NE(platform::LogicalDriveMask() & (1u << (disc.letter - 'A')), 0u);
  }
}

// The discs' free size is their host file system's, which every write of
// the machine changes: a disc is found whatever its free size became.
TEST_F(MediumLocationWine, FindsEachDiscInItsDriveWhateverItsFreeSize) {
  for (const Disc& disc : discs_) {
    VolumeRecord stored = Refreshed(disc.letter);
    EXPECT_EQ(FindDriveHolding(stored), disc.letter);
    stored.freeBytes += 1 << 20;
    stored.freeToCaller += 1 << 20;
    EXPECT_EQ(FindDriveHolding(stored), disc.letter) << "free size changed";
  }
}

TEST_F(MediumLocationWine, AnotherSerialOrLabelIsAnotherDisc) {
  const VolumeRecord real = Refreshed(discs_[0].letter);
  VolumeRecord otherSerial = real;
  otherSerial.serial ^= 0x00010000;
  EXPECT_EQ(FindDriveHolding(otherSerial), 0);
  VolumeRecord otherLabel = real;
  CopyText(otherLabel.label, sizeof otherLabel.label, discs_[1].label);
  EXPECT_EQ(FindDriveHolding(otherLabel), 0) << "the label of one disc with the serial of the other";
  VolumeRecord otherTotal = real;
  otherTotal.totalBytes += 512;
  EXPECT_EQ(FindDriveHolding(otherTotal), 0);
}

TEST_F(MediumLocationWine, FollowsTheDiscIntoAnotherDrive) {
  const Disc& disc = discs_[0];
  const VolumeRecord stored = Refreshed(disc.letter);
  const char other = 'T';
  ASSERT_EQ(platform::LogicalDriveMask() & (1u << (other - 'A')), 0u) << "T: is free";
  // Out of its drive, into T:.
  ASSERT_TRUE(wine_drives::DefineDrive(disc.letter, DRIVE_NO_ROOT_DIR, "", "", 0));
  ASSERT_TRUE(wine_drives::DefineDrive(other, DRIVE_CDROM, disc.hostFolder, disc.label, disc.serial));
  const char found = FindDriveHolding(stored);
  const bool gone = (platform::LogicalDriveMask() & (1u << (disc.letter - 'A'))) == 0;
  // Back as it was, whatever happened above.
  wine_drives::DefineDrive(other, DRIVE_NO_ROOT_DIR, "", "", 0);
  ASSERT_TRUE(wine_drives::DefineDrive(disc.letter, DRIVE_CDROM, disc.hostFolder, disc.label, disc.serial));
  EXPECT_TRUE(gone);
  EXPECT_EQ(found, other);
  EXPECT_EQ(FindDriveHolding(stored), disc.letter);
}

TEST(NetworkWine, TheEnumerationOfANetworklessMachineSaysSo) {
  // Wine answers ERROR_NO_NETWORK for every network enumeration.
  if (std::getenv("VEL_WINE_DISCS") == nullptr) GTEST_SKIP() << "Wine only";
  EXPECT_EQ(FindServerOnNetwork("\\\\SERVER\\music"), static_cast<Result>(0x80010614));
}

}  // namespace
