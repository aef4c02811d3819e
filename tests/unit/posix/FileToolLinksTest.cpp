// The walk over folders linked into the tree (symbolic links): entered, and
// each folder walked once however many ways lead to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileTool.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FileToolLinksTest : public ::testing::Test {
 protected:
  std::vector<std::string> Walk(const std::string& folder) {
    CFileTool tool;
    std::vector<std::string> paths;
    EXPECT_TRUE(tool.WalkFiles(temp_.Join(folder).c_str(), "MP3", &paths));
    for (std::string& path : paths) path = path.substr(temp_.path().size() + 1);
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  std::string Host(const std::string& name) const { return temp_.hostPath() + "/" + name; }

  TempFolder temp_;
};

TEST_F(FileToolLinksTest, AFolderLinkedIntoTheTreeIsEntered) {
  fs::create_directories(Host("tree/sub"));
  fs::create_directories(Host("elsewhere/album"));
  temp_.WriteFile("tree\\sub\\own.mp3", "x");
  temp_.WriteFile("elsewhere\\album\\linked.mp3", "x");
  fs::create_directory_symlink(Host("elsewhere/album"), Host("tree/music"));
  // A link to a file stays a file; a link to nothing is passed over.
  fs::create_symlink(Host("elsewhere/album/linked.mp3"), Host("tree/file.mp3"));
  fs::create_directory_symlink(Host("gone"), Host("tree/broken"));
  EXPECT_EQ(Walk("tree"),
            (std::vector<std::string>{"tree\\file.mp3", "tree\\music\\linked.mp3", "tree\\sub\\own.mp3"}));
}

TEST_F(FileToolLinksTest, ALinkBackToAnAncestorIsWalkedOnce) {
  fs::create_directories(Host("tree/a/b"));
  temp_.WriteFile("tree\\top.mp3", "x");
  temp_.WriteFile("tree\\a\\b\\deep.mp3", "x");
  fs::create_directory_symlink(Host("tree"), Host("tree/a/b/up"));
  fs::create_directory_symlink(Host("tree/a"), Host("tree/again"));
  // Whichever way the walk meets a folder first, its files are there once.
  const std::vector<std::string> paths = Walk("tree");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1], "tree\\top.mp3");
  EXPECT_TRUE(paths[0] == "tree\\a\\b\\deep.mp3" || paths[0] == "tree\\again\\b\\deep.mp3") << paths[0];
}

// As Wine's user folders are: the desktop a link to the home folder, in
// which a prefix's drive link leads to the root. Followed, such a link walks
// the whole system (and fails in /proc); nothing up there is the folder's.
TEST_F(FileToolLinksTest, ALinkUpToAFolderThatHoldsTheWalkedOneIsNotFollowed) {
  fs::create_directories(Host("home/music"));
  fs::create_directories(Host("home/.wine/dosdevices"));
  fs::create_directories(Host("beside"));
  temp_.WriteFile("home\\music\\own.mp3", "x");
  temp_.WriteFile("beside\\other.mp3", "x");
  fs::create_directory_symlink("/", Host("home/.wine/dosdevices/z:"));
  fs::create_directory_symlink(temp_.hostPath(), Host("home/music/up"));
  fs::create_directory_symlink(Host("home"), Host("desktop"));
  EXPECT_EQ(Walk("home"), (std::vector<std::string>{"home\\music\\own.mp3"}));
  EXPECT_EQ(Walk("desktop"), (std::vector<std::string>{"desktop\\music\\own.mp3"}));
}

}  // namespace
