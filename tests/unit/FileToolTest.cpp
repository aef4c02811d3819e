/*
 * Builds small folder trees in a temporary folder and checks which files CFileTool::WalkFiles
 * returns for given extensions, and what platform::ListFolder reports for one folder. The fixture
 * makes the folders and files, the walk returns full paths, and the tests cut the root off again
 * to compare. Which files were found is compared on sorted names; separate checks on the unsorted
 * names cover the order of the walk.
 */
#include "engine/FileTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/FolderListing.h"
#include "support/TempFolder.h"

namespace {

class FileToolTest : public ::testing::Test {
 protected:
  // ASSERT_EQ ends only this helper when it fails; the calling test goes on.
  void Folder(const std::string& name) { ASSERT_EQ(platform::CreateFolder(temp_.Join(name).c_str()), 0) << name; }
  // Drops the root and the one separator after it, so the path must lie below temp_.
  std::string Relative(const std::string& path) const { return path.substr(temp_.path().size() + 1); }

  TempFolder temp_;
};

TEST_F(FileToolTest, WalksDepthFirstAndMatchesTheExtensionInAnyCase) {
  Folder("a");
  Folder("a\\deep");
  Folder("\x95\x5C");  // 表, whose second byte is a backslash
  Folder("empty");
  // Four names must stay out of the MP3 walk: no.mp3.bak ends in another extension, mp3 has no
  // dot, x.ape and x.mp4 are other types. In the Japanese folder and file names the byte 5C is
  // also the second half of a character, so a bytewise search for backslashes would split them in
  // the wrong place.
  for (const char* name : {"top.mp3", "TOP2.MP3", "no.mp3.bak", "mp3", "a\\one.Mp3", "a\\deep\\two.mp3", "a\\x.ape",
                           "\x95\x5C\\\x83\x5C.mp3", "x.mp4"})
    temp_.WriteFile(name, "x");

  CFileTool tool;
  ASSERT_TRUE(tool.Create());
  std::vector<std::string> paths;
  ASSERT_TRUE(tool.WalkFiles(temp_.path().c_str(), "MP3", &paths));
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(Relative(path));
  // Sorted in a copy, because names must keep the walk's order for the depth-first check. Bytes
  // from 80 up compare as unsigned, which puts the Japanese name last.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"TOP2.MP3", "a\\deep\\two.mp3", "a\\one.Mp3", "top.mp3",
                                              "\x95\x5C\\\x83\x5C.mp3"}));
  // Depth first: the files below a stay together.
  const auto first = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'a'; });
  ASSERT_NE(first, names.end());
  EXPECT_EQ(first[0].substr(0, 2), "a\\");
  EXPECT_EQ(first[1].substr(0, 2), "a\\");

  std::vector<std::string> ape;
  // A root given with its closing backslash must not lead to a doubled one in the paths.
  ASSERT_TRUE(tool.WalkFiles((temp_.path() + "\\").c_str(), "ape", &ape));
  EXPECT_EQ(ape, (std::vector<std::string>{temp_.Join("a\\x.ape")}));

  // One walk for both extensions gives what the two walks gave.
  std::vector<std::vector<JobPath>> both;
  ASSERT_TRUE(tool.WalkFiles(temp_.path().c_str(), {"MP3", "APE"}, &both));
  ASSERT_EQ(both.size(), 2u);
  const auto pathsOf = [](const std::vector<JobPath>& files) {
    std::vector<std::string> out;
    for (const JobPath& file : files) out.push_back(file.path);
    return out;
  };
  // Compared unsorted: the two walks must also meet the files in the same order.
  EXPECT_EQ(pathsOf(both[0]), paths);
  EXPECT_EQ(pathsOf(both[1]), ape);
  EXPECT_FALSE(tool.WalkFiles(temp_.Join("missing").c_str(), {"MP3", "APE"}, &both));
}

// An entry may name several extensions: their files come to its one list
// in the walk's order, whatever the extension, and no file to two lists.
TEST_F(FileToolTest, AnEntryOfSeveralExtensionsGathersTheirFilesInWalkOrder) {
  Folder("a");
  // 7.fla and 8.oggx show that an extension has to match whole, neither as a prefix nor with a
  // rest; 10. has an empty extension.
  for (const char* name :
       {"a\\1.flac", "a\\2.OGG", "a\\3.mp3", "a\\4.m4a", "5.opus", "6.aac", "7.fla", "8.oggx", "9.MP4", "10."})
    temp_.WriteFile(name, "x");
  CFileTool tool;
  std::vector<std::vector<JobPath>> found;
  ASSERT_TRUE(tool.WalkFiles(temp_.path().c_str(), {"MP3", "FLAC|OGG|OGA|OPUS|M4A|MP4"}, &found));
  ASSERT_EQ(found.size(), 2u);
  ASSERT_EQ(found[0].size(), 1u);
  EXPECT_EQ(Relative(found[0][0].path), "a\\3.mp3");
  std::vector<std::string> names;
  for (const JobPath& file : found[1]) names.push_back(Relative(file.path));
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"5.opus", "9.MP4", "a\\1.flac", "a\\2.OGG", "a\\4.m4a"}));
  // The folder's three stand together, as its own walk met them.
  const auto first = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'a'; });
  ASSERT_LE(first + 3, names.end());
  EXPECT_TRUE(std::all_of(first, first + 3, [](const std::string& n) { return n[0] == 'a'; }));
}

TEST_F(FileToolTest, EmptyAndMissingFolders) {
  Folder("empty");
  CFileTool tool;
  std::vector<std::string> paths;
  // An empty folder is a success without paths; a missing folder, or a file given as the root, is
  // a failure.
  EXPECT_TRUE(tool.WalkFiles(temp_.Join("empty").c_str(), "MP3", &paths));
  EXPECT_TRUE(paths.empty());
  EXPECT_FALSE(tool.WalkFiles(temp_.Join("missing").c_str(), "MP3", &paths));
  temp_.WriteFile("file.mp3", "x");
  EXPECT_FALSE(tool.WalkFiles(temp_.Join("file.mp3").c_str(), "MP3", &paths));
}

TEST_F(FileToolTest, ListFolderNamesEntriesAndFolders) {
  Folder("sub");
  temp_.WriteFile("f.txt", "x");
  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::ListFolder(temp_.path().c_str(), &entries), platform::kFileOk);
  // Exactly two, so the entries . and .. are not reported.
  ASSERT_EQ(entries.size(), 2u);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].name, "f.txt");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].isFolder);
  EXPECT_NE(platform::ListFolder(temp_.Join("none").c_str(), &entries), platform::kFileOk);
}

}  // namespace
