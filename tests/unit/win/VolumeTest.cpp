// The volume and file-time queries against the system's own drives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/FileQueries.h"
#include "platform/Drives.h"
#include "support/TempFolder.h"

namespace {

// Runs the volume, drive type and last write time queries on real drives and files. Outputs start
// with a known nonzero pattern or value, so a test can tell what a query wrote from what it left
// alone. A failed query must leave its output unchanged.
TEST(Volume, RecordOfTheSystemDrive) {
  VolumeRecord record;
  std::memset(&record, 0xAB, sizeof record);
  ASSERT_TRUE(ReadVolumeRecord("C:\\", &record));
  EXPECT_EQ(record.driveType, static_cast<std::uint32_t>(platform::kDriveFixed));
  EXPECT_GT(record.totalBytes, 0u);
  EXPECT_LE(record.freeBytes, record.totalBytes);
  EXPECT_LE(record.freeToCaller, record.freeBytes);
  EXPECT_GT(record.maxComponentLength, 0u);
  EXPECT_GT(std::strlen(record.fileSystem), 0u);
  // strnlen returns the full field size when no terminator is found, so a result below it proves
  // the text ends inside its field.
  EXPECT_LT(strnlen(record.label, sizeof record.label), sizeof record.label);
  EXPECT_LT(strnlen(record.fileSystem, sizeof record.fileSystem), sizeof record.fileSystem);
  EXPECT_NE(platform::LogicalDriveMask() & (1u << ('C' - 'A')), 0u);
}

TEST(Volume, DriveThatDoesNotExist) {
  const std::uint32_t mask = platform::LogicalDriveMask();
  // Bit 0 of the mask is A:, so D: is bit 3. If D to Y are all taken, the loop ends at 'Z' and the
  // assertion below stops the test.
  char letter = 'D';
  while (letter <= 'Y' && (mask & (1u << (letter - 'A')))) ++letter;
  ASSERT_LE(letter, 'Y') << "every drive letter is taken";
  const std::string root = std::string(1, letter) + ":\\";

  VolumeRecord record;
  std::memset(&record, 0x5A, sizeof record);
  const VolumeRecord before = record;
  EXPECT_FALSE(ReadVolumeRecord(root.c_str(), &record)) << root;
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << root;
  EXPECT_EQ(platform::DriveTypeOf(root.c_str()), static_cast<std::uint32_t>(platform::kDriveNoRoot)) << root;
}

TEST(Volume, LastWriteTimeOfAMissingFile) {
  TempFolder temp;
  // 7 marks an untouched output: it must survive both a missing file and a missing folder, then be
  // replaced once the file exists.
  std::uint64_t time = 7;
  EXPECT_FALSE(GetLastWriteTime(temp.Join("missing.mp3").c_str(), &time));
  EXPECT_FALSE(GetLastWriteTime(temp.Join("nowhere\\missing.mp3").c_str(), &time));
  EXPECT_EQ(time, 7u);
  temp.WriteFile("here.mp3", "x");
  EXPECT_TRUE(GetLastWriteTime(temp.Join("here.mp3").c_str(), &time));
  EXPECT_NE(time, 7u);
}

}  // namespace
