/*
 * Checks the platform's file layer on real files in a temporary folder: File itself, the queries
 * by path, and ReplacingFile, which writes beside its target and swaps the result in. The platform
 * is given code page 932 paths with backslashes, or a WholePath in UTF-8, while std::filesystem
 * looks at the same folder from the host's side, so a name spoilt on the way shows up. A
 * ReplacingFile goes through Open, Write and then Commit; with Abandon or plain destruction
 * instead, the target stays as it was.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/FileQueries.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ReplacingFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// Japanese names, spelt as code page 932 bytes and as UTF-8 for the host:
//   表ソ能.mp3 = 95 5C 83 5C 94 5C .mp3 (each with a 5C second byte)
//   音楽 = 89 B9 8A 79, ｱ表.mp3 = B1 95 5C .mp3, ソース = 83 5C 81 5B 83 58
namespace {

using platform::File;

// File times count steps of 100 ns, so ten million of them make a second.
constexpr std::uint64_t kSecond = 10000000;  // file-time units

class FileTest : public ::testing::Test {
 protected:
  // For the platform's calls: the name is in code page 932 and joined with a backslash.
  std::string Path(const std::string& name) const { return temp_.Join(name); }
  // For std::filesystem: the same folder, but with the name in UTF-8, which u8path needs to read
  // it rightly on any host.
  fs::path Host(const std::string& utf8Name) const { return fs::u8path(temp_.hostPath()) / fs::u8path(utf8Name); }

  // Every name below the folder, relative, with '/' between components.
  std::set<std::string> Listing() const {
    // Folders are listed as well as files, so a test that compares the whole set also proves that
    // no temporary file was left behind. Being a set, it does not depend on the order in which the
    // host walks the folder.
    std::set<std::string> names;
    const fs::path root = fs::u8path(temp_.hostPath());
    for (const auto& entry : fs::recursive_directory_iterator(root))
      names.insert(entry.path().lexically_relative(root).generic_u8string());
    return names;
  }

  TempFolder temp_;
};

TEST_F(FileTest, WritesSeeksAndReadsBack) {
  const std::string path = Path("a.bin");
  File file;
  ASSERT_EQ(file.Open(path.c_str(), File::kCreate), platform::kFileOk);
  EXPECT_TRUE(file.IsOpen());
  ASSERT_EQ(file.Write("0123456789", 10), platform::kFileOk);
  // Starting at 99, position shows that Seek really fills it in.
  std::uint64_t length = 0, position = 99;
  ASSERT_EQ(file.GetLength(&length), platform::kFileOk);
  EXPECT_EQ(length, 10u);

  ASSERT_EQ(file.Seek(3, File::kBegin, &position), platform::kFileOk);
  EXPECT_EQ(position, 3u);
  // Overwrites in place: 0123456789 becomes 012ab56789, and the position moves from 3 to 5.
  ASSERT_EQ(file.Write("ab", 2), platform::kFileOk);
  // A move of 0 from the current place is the way to ask for the position.
  ASSERT_EQ(file.Seek(0, File::kCurrent, &position), platform::kFileOk);
  EXPECT_EQ(position, 5u);
  ASSERT_EQ(file.Seek(-2, File::kEnd, &position), platform::kFileOk);
  EXPECT_EQ(position, 8u);
  char tail[4] = {};
  std::size_t done = 0;
  // Four bytes are asked for at position 8 of 10, so two arrive and the call still succeeds; done
  // is what tells the caller.
  ASSERT_EQ(file.Read(tail, sizeof tail, &done), platform::kFileOk);
  EXPECT_EQ(std::string(tail, done), "89");  // short only at the end

  ASSERT_EQ(file.Seek(0, File::kBegin), platform::kFileOk);
  char all[10];
  ASSERT_EQ(file.ReadExact(all, sizeof all), platform::kFileOk);
  EXPECT_EQ(std::string(all, sizeof all), "012ab56789");
  EXPECT_EQ(file.Close(), platform::kFileOk);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Close(), platform::kFileOk);  // closing twice is harmless

  // Read and write keeps the contents; create truncates.
  ASSERT_EQ(file.Open(path.c_str(), File::kReadWrite), platform::kFileOk);
  ASSERT_EQ(file.Write("X", 1), platform::kFileOk);
  file.Close();
  EXPECT_EQ(temp_.ReadFile("a.bin"), "X12ab56789");
  ASSERT_EQ(file.Open(path.c_str(), File::kCreate), platform::kFileOk);
  ASSERT_EQ(file.GetLength(&length), platform::kFileOk);
  EXPECT_EQ(length, 0u);
}

TEST_F(FileTest, ReadOnlyFileRefusesWrites) {
  temp_.WriteFile("r.bin", "abc");
  File file;
  ASSERT_EQ(file.Open(Path("r.bin").c_str(), File::kRead), platform::kFileOk);
  EXPECT_NE(file.Write("x", 1), platform::kFileOk);
  file.Close();
  EXPECT_EQ(temp_.ReadFile("r.bin"), "abc");
}

TEST_F(FileTest, ShortReadExactIsEndOfFile) {
  temp_.WriteFile("short.bin", "abcd");
  File file;
  ASSERT_EQ(file.Open(Path("short.bin").c_str(), File::kRead), platform::kFileOk);
  char buffer[8];
  // Only 4 of the 8 bytes exist. ReadExact treats that as a failure, where Read would answer
  // success with a smaller count.
  EXPECT_EQ(file.ReadExact(buffer, sizeof buffer), platform::kFileEndOfFile);
  // Sets the position anew, so the next read does not depend on where the failed one left it.
  ASSERT_EQ(file.Seek(1, File::kBegin), platform::kFileOk);
  ASSERT_EQ(file.ReadExact(buffer, 3), platform::kFileOk);
  EXPECT_EQ(std::string(buffer, 3), "bcd");
  EXPECT_EQ(file.ReadExact(buffer, 1), platform::kFileEndOfFile);
  // At the end of the file Read succeeds with a count of 0; the 7 shows that the count is written
  // even then.
  std::size_t done = 7;
  EXPECT_EQ(file.Read(buffer, 1, &done), platform::kFileOk);
  EXPECT_EQ(done, 0u);
}

TEST_F(FileTest, ClosedFileAnswersInvalid) {
  File file;
  char byte;
  std::size_t done = 0;
  std::uint64_t value = 0;
  EXPECT_EQ(file.Read(&byte, 1, &done), platform::kFileInvalid);
  EXPECT_EQ(file.Write("x", 1), platform::kFileInvalid);
  EXPECT_EQ(file.Seek(0, File::kBegin), platform::kFileInvalid);
  EXPECT_EQ(file.GetLength(&value), platform::kFileInvalid);
  EXPECT_EQ(file.GetLastWriteTime(&value), platform::kFileInvalid);
}

TEST_F(FileTest, FailedOpensGiveTheirCauses) {
  ASSERT_EQ(platform::CreateFolder(Path("sub").c_str()), platform::kFileOk);
  // A missing last name is "not found", a missing folder on the way is "bad path" even when
  // creating, and a folder opened as a file is "access denied".
  const struct {
    std::string name;
    File::Mode mode;
    int cause;
  } cases[] = {
      {"missing.mp3", File::kRead, platform::kFileNotFound},
      {"missing.mp3", File::kReadWrite, platform::kFileNotFound},
      {"nowhere\\a.mp3", File::kRead, platform::kFileBadPath},
      {"nowhere\\a.mp3", File::kCreate, platform::kFileBadPath},
      {"sub", File::kRead, platform::kFileAccessDenied},
      {"sub", File::kCreate, platform::kFileAccessDenied},
  };
  for (const auto& c : cases) {
    // A new File for each case, so that no state carries over from the one before.
    File file;
    EXPECT_EQ(file.Open(Path(c.name).c_str(), c.mode), c.cause) << c.name << " " << c.mode;
    EXPECT_FALSE(file.IsOpen()) << c.name;
  }
  // Opening the folder's name with kCreate must not have replaced it, and a folder does not count
  // as a file.
  EXPECT_TRUE(platform::FolderExists(Path("sub").c_str()));
  EXPECT_FALSE(platform::FileExists(Path("sub").c_str()));
}

TEST_F(FileTest, LastWriteTimeOfANewFileIsNow) {
  const std::uint64_t before = platform::CurrentFileTime();
  temp_.WriteFile("now.mp3", "x");
  const std::uint64_t after = platform::CurrentFileTime();
  const std::string path = Path("now.mp3");

  File file;
  ASSERT_EQ(file.Open(path.c_str(), File::kRead), platform::kFileOk);
  std::uint64_t fromHandle = 0;
  ASSERT_EQ(file.GetLastWriteTime(&fromHandle), platform::kFileOk);
  file.Close();
  // Two seconds of slack on either side allow for a file system that keeps coarser times than the
  // clock. The slack is added, not subtracted, as the values are unsigned.
  EXPECT_GE(fromHandle + 2 * kSecond, before);
  EXPECT_LE(fromHandle, after + 2 * kSecond);

  std::uint64_t byPath = 0, byQuery = 0;
  ASSERT_EQ(platform::QueryLastWriteTime(path.c_str(), &byPath), platform::kFileOk);
  // No slack here: the handle, the path and the engine's query must give exactly the same value
  // for one file.
  EXPECT_EQ(byPath, fromHandle);
  ASSERT_TRUE(GetLastWriteTime(path.c_str(), &byQuery));
  EXPECT_EQ(byQuery, fromHandle);
}

TEST_F(FileTest, LastWriteTimeIsTheFilesNotTheClocks) {
  temp_.WriteFile("old.mp3", "x");
  std::uint64_t now = 0, then = 0;
  ASSERT_TRUE(GetLastWriteTime(Path("old.mp3").c_str(), &now));
  // Backdate it by a year through the host, whatever its clock's epoch.
  const fs::path host = Host("old.mp3");
  fs::last_write_time(host, fs::last_write_time(host) - std::chrono::hours(24 * 365));
  ASSERT_TRUE(GetLastWriteTime(Path("old.mp3").c_str(), &then));
  // 31,536,000 seconds, or 315,360,000,000,000 file-time units. Only the difference of two
  // readings is compared, so the epoch cancels out.
  const std::uint64_t year = 365ULL * 24 * 3600 * kSecond;
  // Were then the later of the two, the unsigned difference would wrap to a huge number and fail
  // here.
  EXPECT_LE(now - then, year + kSecond);
  EXPECT_GE(now - then, year - kSecond);
}

TEST_F(FileTest, LastWriteTimeOfWhatIsNoFileFails) {
  ASSERT_EQ(platform::CreateFolder(Path("sub").c_str()), platform::kFileOk);
  const struct {
    std::string name;
    int cause;
  } cases[] = {
      {"missing.mp3", platform::kFileNotFound},
      {"nowhere\\a.mp3", platform::kFileBadPath},
      {"sub", platform::kFileAccessDenied},
  };
  for (const auto& c : cases) {
    // The 42 must survive: on failure neither query touches the caller's value.
    std::uint64_t time = 42;
    EXPECT_EQ(platform::QueryLastWriteTime(Path(c.name).c_str(), &time), c.cause) << c.name;
    EXPECT_FALSE(GetLastWriteTime(Path(c.name).c_str(), &time)) << c.name;
    EXPECT_EQ(time, 42u) << c.name;
  }
}

TEST_F(FileTest, ReplacingFileCommitPutsTheNewFileInPlace) {
  temp_.WriteFile("list.mlf", "old");
  platform::ReplacingFile replacing(Path("list.mlf"));
  ASSERT_EQ(replacing.Open(), platform::kFileOk);
  // rfind from position 0 asks whether the path starts with the folder.
  EXPECT_EQ(replacing.temporaryPath().rfind(temp_.path() + "\\", 0), 0u);  // beside the target
  ASSERT_EQ(replacing.Write("new", 3), platform::kFileOk);
  EXPECT_EQ(temp_.ReadFile("list.mlf"), "old");  // untouched until the commit
  ASSERT_EQ(replacing.Commit(), platform::kFileOk);
  EXPECT_EQ(temp_.ReadFile("list.mlf"), "new");
  // The temporary file has become the target or is gone; nothing else may remain in the folder.
  EXPECT_EQ(Listing(), std::set<std::string>{"list.mlf"});

  // A target that did not exist yet.
  platform::ReplacingFile fresh(Path("fresh.mlf"));
  ASSERT_EQ(fresh.Open(), platform::kFileOk);
  ASSERT_EQ(fresh.Write("f", 1), platform::kFileOk);
  ASSERT_EQ(fresh.Commit(), platform::kFileOk);
  EXPECT_EQ(temp_.ReadFile("fresh.mlf"), "f");
  EXPECT_EQ(Listing(), (std::set<std::string>{"fresh.mlf", "list.mlf"}));
}

// A target named by a whole path code page 932 lacks (its folder's name too)
// is written, replaced and cleaned up by that name; one code page 932 holds
// goes the code page 932 way, its temporary file named so.
TEST_F(FileTest, AWholeTargetIsWrittenAndReplacedByItsWholeName) {
  // Code page 932 has neither ó nor ö, so a detour through it would lose both names.
  const std::string folder = u8"Sigur Rós", name = u8"Björk.csv";
  ASSERT_TRUE(fs::create_directory(Host(folder)));
  const platform::WholePath target{platform::Cp932ToUtf8(temp_.path()) + "\\" + folder + "\\" + name};
  // The first round creates the file and the second replaces it. "new!" is one byte longer than
  // "old", so if the old contents had stayed, ReadExact would run into the end of the file.
  for (const std::string text : {"old", "new!"}) {
    ASSERT_EQ(platform::ReplaceFileContents(target, text.data(), text.size(), platform::FileOwner::kUser),
              platform::kFileOk);
    File file;
    ASSERT_EQ(file.Open(target, File::kRead), platform::kFileOk);
    std::string read(text.size(), '\0');
    ASSERT_EQ(file.ReadExact(read.data(), read.size()), platform::kFileOk);
    EXPECT_EQ(read, text);
  }
  const std::set<std::string> listed = {folder, folder + "/" + name};
  EXPECT_EQ(Listing(), listed);

  // This name does fit code page 932, so targetPath gives back the very bytes that the conversion
  // to UTF-8 started from.
  platform::ReplacingFile fits(platform::WholePath{platform::Cp932ToUtf8(Path("曲.csv"))});
  ASSERT_EQ(fits.Open(), platform::kFileOk);
  EXPECT_EQ(fits.temporaryPath().rfind(temp_.path() + "\\", 0), 0u);
  EXPECT_EQ(fits.targetPath(), Path("曲.csv"));
}

// Any path that can be written directly can be replaced: the temporary
// file has a short name of its own in the target's folder, whatever the
// target's name, and two writers of one target never share one.
TEST_F(FileTest, ReplacingFileTemporaryNamesAreShortAndOurs) {
  const std::string folder = temp_.path() + "\\";
  // Fills the path up to 259 characters, the longest that fits the classic Windows limit of 260
  // with its closing null. With a folder part of 40, that is 215 letters and the 4 of ".MLF". A
  // temporary name made by adding to the target's name would be too long here.
  const std::string name = std::string(259 - folder.size() - 4, 'n') + ".MLF";
  ASSERT_EQ((folder + name).size(), 259u);
  platform::ReplacingFile first(folder + name), second(folder + name);
  ASSERT_EQ(first.Open(), platform::kFileOk);
  // Both are open on one target at the same time, which works only if their temporary files
  // differ.
  ASSERT_EQ(second.Open(), platform::kFileOk);
  for (const std::string& path : {first.temporaryPath(), second.temporaryPath()}) {
    EXPECT_LT(path.size(), 260u) << path;
    ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
    EXPECT_TRUE(platform::IsTemporaryFileName(path.substr(folder.size()))) << path;
  }
  EXPECT_NE(first.temporaryPath(), second.temporaryPath());
  ASSERT_EQ(first.Write("one", 3), platform::kFileOk);
  ASSERT_EQ(first.Commit(), platform::kFileOk);
  EXPECT_EQ(temp_.ReadFile(name), "one");
  // The first writer's commit stands: giving up the second removes only its own temporary file.
  second.Abandon();
  EXPECT_EQ(Listing(), std::set<std::string>{name});

  // Near misses that must not be taken for temporary files: an extension added, a digit short, a
  // letter beyond f, no tilde, an unrelated name, and capitals among the digits.
  for (const char* other : {"~vel12ab.tmp.MLF", "~vel12a.tmp", "~vel12ag.tmp", "vel12ab.tmp", "x.MLF", "~vel12AB.tmp"})
    EXPECT_FALSE(platform::IsTemporaryFileName(other)) << other;
}

TEST_F(FileTest, ReplacingFileWithoutCommitKeepsTheOldFile) {
  temp_.WriteFile("list.mlf", "old");
  {
    platform::ReplacingFile abandoned(Path("list.mlf"));
    ASSERT_EQ(abandoned.Open(), platform::kFileOk);
    ASSERT_EQ(abandoned.Write("new", 3), platform::kFileOk);
    EXPECT_TRUE(platform::FileExists(abandoned.temporaryPath().c_str()));
    abandoned.Abandon();
    EXPECT_FALSE(platform::FileExists(abandoned.temporaryPath().c_str()));
    // A commit after Abandon has to fail, or a caller would believe that the new contents are in
    // place.
    EXPECT_NE(abandoned.Commit(), platform::kFileOk);  // nothing left to commit
  }
  EXPECT_EQ(temp_.ReadFile("list.mlf"), "old");
  {
    // The inner block makes the destructor run before the checks below, which expect it to clean
    // up as Abandon does.
    platform::ReplacingFile dropped(Path("list.mlf"));
    ASSERT_EQ(dropped.Open(), platform::kFileOk);
    ASSERT_EQ(dropped.Write("new", 3), platform::kFileOk);
  }  // destroyed without a commit
  EXPECT_EQ(temp_.ReadFile("list.mlf"), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"list.mlf"});
}

TEST_F(FileTest, ReplacingFileInAMissingFolderFailsAndWritesNothing) {
  platform::ReplacingFile replacing(Path("nowhere\\list.mlf"));
  // Fails already at Open, since the temporary file belongs in the target's folder and that folder
  // is not created on the way. Write and Commit on the unopened object then fail as well.
  EXPECT_EQ(replacing.Open(), platform::kFileBadPath);
  EXPECT_NE(replacing.Write("x", 1), platform::kFileOk);
  EXPECT_NE(replacing.Commit(), platform::kFileOk);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(FileTest, JapaneseNamesRoundTrip) {
  // Made through the platform, seen by the host.
  temp_.WriteFile("\x95\x5C\x83\x5C\x94\x5C.mp3", "one");
  ASSERT_EQ(platform::CreateFolder(Path("\x89\xB9\x8A\x79").c_str()), platform::kFileOk);
  // The folder must exist first. Only the doubled backslash is a separator; the 5C at the end of 表
  // is the second half of a character, and code that split the path byte by byte would cut there.
  // The one-byte ｱ before it also shifts the pairs, so they can't be found by counting in twos.
  temp_.WriteFile("\x89\xB9\x8A\x79\\\xB1\x95\x5C.mp3", "two");
  EXPECT_EQ(Listing(), (std::set<std::string>{u8"表ソ能.mp3", u8"音楽", u8"音楽/ｱ表.mp3"}));
  // The size, 3 for "two", shows that the host reached the file with the contents and not just an
  // entry of that name.
  EXPECT_EQ(fs::file_size(Host(u8"音楽/ｱ表.mp3")), 3u);

  // Made by the host, found through the platform.
  ASSERT_TRUE(fs::create_directory(Host(u8"ソース")));
  // The first and last characters of this name end in 5C, so here a folder's own name finishes
  // with the byte of a backslash.
  EXPECT_TRUE(platform::FolderExists(Path("\x83\x5C\x81\x5B\x83\x58").c_str()));
  temp_.WriteFile("\x83\x5C\x81\x5B\x83\x58\\\x95\x5C.txt", "three");
  EXPECT_EQ(fs::file_size(Host(u8"ソース/表.txt")), 5u);
  EXPECT_EQ(temp_.ReadFile("\x83\x5C\x81\x5B\x83\x58\\\x95\x5C.txt"), "three");
  std::uint64_t time = 0;
  EXPECT_TRUE(GetLastWriteTime(Path("\x83\x5C\x81\x5B\x83\x58\\\x95\x5C.txt").c_str(), &time));
}

TEST_F(FileTest, ReadAtAndOneQueryForLengthAndTime) {
  temp_.WriteFile("a.bin", "0123456789");
  File file;
  ASSERT_EQ(file.Open(Path("a.bin").c_str(), File::kRead), platform::kFileOk);
  char bytes[8] = {};
  std::size_t done = 0;
  // Eight bytes are asked for at offset 6 of 10, so four arrive.
  ASSERT_EQ(file.ReadAt(6, bytes, sizeof bytes, &done), platform::kFileOk);
  EXPECT_EQ(std::string(bytes, done), "6789");  // short only at the end
  // Goes back to offset 2 without a Seek, as ReadAt takes its place from the argument and not from
  // the read before.
  ASSERT_EQ(file.ReadAt(2, bytes, 3, &done), platform::kFileOk);
  EXPECT_EQ(std::string(bytes, done), "234");
  // An offset beyond the end is no error: the call succeeds with a count of 0, as Read does at the
  // end.
  ASSERT_EQ(file.ReadAt(50, bytes, 3, &done), platform::kFileOk);
  EXPECT_EQ(done, 0u);
  std::uint64_t length = 0, time = 0, alone = 0;
  ASSERT_EQ(file.GetLengthAndTime(&length, &time), platform::kFileOk);
  ASSERT_EQ(file.GetLastWriteTime(&alone), platform::kFileOk);
  EXPECT_EQ(length, 10u);
  // The combined query must agree with the single one, so callers can use either for the same
  // file.
  EXPECT_EQ(time, alone);
  file.Close();
  EXPECT_EQ(file.GetLengthAndTime(&length, &time), platform::kFileInvalid);
}

}  // namespace
