// Folders linked into the tree as the host made them (scripts/wine-discs.sh
// puts a tree in VEL_WINE_LINKS: tree\music links to a folder outside it,
// tree\a\up back to tree, tree\a\root up to the root): entered, the loop
// walked once, the root not at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileTool.h"
#include "platform/FolderListing.h"

namespace {

TEST(FolderLinkWine, LinkedFoldersAreEnteredAndALoopIsWalkedOnce) {
  const char* host = std::getenv("VEL_WINE_LINKS");
  if (host == nullptr || *host != '/') GTEST_SKIP() << "no folder link tree of the test run (VEL_WINE_LINKS)";
  std::string root = std::string("Z:") + host;
  std::replace(root.begin(), root.end(), '/', '\\');

  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::ListFolder((root + "\\tree").c_str(), &entries), 0);
  for (const platform::FolderEntry& entry : entries) {
    if (entry.name == "music") {
      EXPECT_TRUE(entry.isFolder) << "Wine shows a host link to a folder as a folder";
    }
  }

  CFileTool tool;
  std::vector<std::string> paths;
  ASSERT_TRUE(tool.WalkFiles((root + "\\tree").c_str(), "MP3", &paths));
  for (std::string& path : paths) path = path.substr(root.size() + 1);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"tree\\a\\own.mp3", "tree\\music\\linked.mp3"}));
}

}  // namespace
