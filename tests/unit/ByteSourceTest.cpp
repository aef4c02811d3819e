/*
 * Checks that a file-backed and a memory-backed byte source give equal results for equal requests.
 * One test compares the two over random ranges, then probes the end of the data through Need. The
 * other gives the file source a length larger than the file, so that the end it meets is not the
 * one it was told.
 */
#include "readers/ByteSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/File.h"
#include "support/TempFolder.h"

namespace {

TEST(ByteSource, FileAndMemoryGiveTheSameBytesEverywhere) {
  TempFolder temp;
  std::string bytes(20000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
  // 1792 + 1, which is 1 as a char. A fetch that is off by 256 bytes therefore shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  temp.WriteFile("f.bin", bytes);
  platform::File file;
  ASSERT_EQ(file.Open(temp.Join("f.bin").c_str(), platform::File::kRead), platform::kFileOk);
  readers::FileSource fromFile(file, bytes.size());
  readers::MemorySource fromMemory(bytes.data(), bytes.size());

  // The fixed seed gives the same ranges on each run, so a failing offset and length can be
  // repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    // Mostly near the ends and inside one block, sometimes past the end.
    const std::uint64_t offset = random() % 3 == 0 ? bytes.size() - random() % 5000 : random() % 22000;
    const std::size_t length = random() % 10 == 0 ? random() % 12000 : random() % 300;
    const std::uint8_t *a = nullptr, *b = nullptr;
    std::size_t gotA = 0, gotB = 0;
    ASSERT_EQ(fromFile.Fetch(offset, length, &a, &gotA), platform::kFileOk);
    ASSERT_EQ(fromMemory.Fetch(offset, length, &b, &gotB), platform::kFileOk);
    ASSERT_EQ(gotA, gotB) << offset << " " << length;
    if (gotA) {
      ASSERT_EQ(std::memcmp(a, b, gotA), 0) << offset << " " << length;
    }
  }
  int cause = -1;
  // Three bytes are left where four are wanted. The null result comes with kFileOk as the cause,
  // which tells running out of data from a failed read.
  EXPECT_EQ(fromFile.Need(bytes.size() - 3, 4, &cause), nullptr);
  EXPECT_EQ(cause, platform::kFileOk);
  EXPECT_NE(fromFile.Need(bytes.size() - 4, 4, &cause), nullptr);
  EXPECT_NE(fromFile.Need(bytes.size() + 10, 0, &cause), nullptr);  // nothing is always there
}

TEST(ByteSource, ALengthLargerThanTheFileReadsOnlyTheFile) {
  // A source that claims more than the file holds (the file shrank): the
  // missing bytes are simply not there.
  TempFolder temp;
  temp.WriteFile("f.bin", "abc");
  platform::File file;
  ASSERT_EQ(file.Open(temp.Join("f.bin").c_str(), platform::File::kRead), platform::kFileOk);
  readers::FileSource source(file, 100000);
  int cause = -1;
  // Offset 1 with length 2 covers "bc", so index 1 is the file's last byte.
  EXPECT_EQ(source.Need(1, 2, &cause)[1], 'c');
  EXPECT_EQ(source.Need(0, 50000, &cause), nullptr);
  EXPECT_EQ(cause, platform::kFileOk);
}

}  // namespace
