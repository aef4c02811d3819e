#include "base/PathTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Drives.h"
#include "support/TempFolder.h"

// Double-byte characters whose second byte is a backslash (0x5C), spelt as
// bytes so that the test does not depend on the literal's encoding:
//   表 = 95 5C, ソ = 83 5C, 能 = 94 5C
// and two whose second bytes look like letters:
//   ア = 83 41, ヂ = 83 61 (an upper-cased trail byte would make ヂ into ア)
// ｱ = B1 is a half-width katakana, one byte.
// A hex escape swallows every hex digit behind it, so no letter a-f follows
// one here.

namespace {

TEST(PathTools, LastBackslashStepsOverDoubleByteCharacters) {
  const struct {
    const char* path;
    std::size_t length;
    int expected;
  } cases[] = {
      {"C:\\a\\b.mp3", 10, 4},
      {"C:\\a\\b.mp3", 4, 2},  // only the first four bytes count
      {"a\\b", 100, 1},        // never past the zero
      {"abc", 3, -1},
      {"", 0, -1},
      {"C:\\\x95\x5C", 5, 2},        // C:\表
      {"C:\\\x95\x5Cz", 6, 2},       // C:\表z
      {"\x83\x5C\x83\x5C", 4, -1},   // ソソ
      {"\\\x94\x5C\x83\x5C", 5, 0},  // \能ソ
      {"C:\\\x95\x5C", 4, 2},        // the cut 表 is not looked into
      {"\xB1\\", 2, 1},              // ｱ\ : a half-width kana is one byte
      {"a\\\x95", 3, 1},             // a lead byte alone at the end
      {"\\\\server\\share\\", 15, 14},
  };
  for (const auto& c : cases) EXPECT_EQ(LastBackslash(c.path, c.length), c.expected) << c.path << " " << c.length;
}

TEST(PathTools, AddBackslash) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:", "C:\\"},    // a drive letter gives its root
      {"C:\\", "C:\\"},  // a root stays as it is
      {"", ""},          // empty stays empty
      {"C:\\music", "C:\\music\\"},
      {"C:\\\x95\x5C", "C:\\\x95\x5C\\"},    // C:\表 does not end in a backslash
      {"C:\\\x83\x5C\\", "C:\\\x83\x5C\\"},  // C:\ソ\ does
      {"\\\\server\\share", "\\\\server\\share\\"},
  };
  for (const auto& c : cases) {
    char buffer[kMaxPath];
    std::strcpy(buffer, c.path);
    EXPECT_TRUE(AddBackslash(buffer, sizeof buffer)) << c.path;
    EXPECT_STREQ(buffer, c.expected) << c.path;
    std::string text = c.path;
    AddBackslash(&text);
    EXPECT_EQ(text, c.expected) << c.path;
  }
}

TEST(PathTools, AddBackslashNeverWritesPastTheBuffer) {
  char full[5] = "abcd";  // no room for the backslash
  EXPECT_FALSE(AddBackslash(full, sizeof full));
  EXPECT_STREQ(full, "abcd");

  char fits[6] = "abcd";
  EXPECT_TRUE(AddBackslash(fits, sizeof fits));
  EXPECT_STREQ(fits, "abcd\\");

  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_FALSE(AddBackslash(unterminated, sizeof unterminated));
  EXPECT_EQ(std::string(unterminated, 4), "abcd");

  char root[4] = "C:\\";  // already ends in one: nothing to write
  EXPECT_TRUE(AddBackslash(root, sizeof root));
  EXPECT_STREQ(root, "C:\\");
}

TEST(PathTools, RemoveBackslashAnswersTheLastBackslashOfWhatRemains) {
  const struct {
    const char* path;
    const char* expected;
    int answer;
  } cases[] = {
      {"C:\\music\\", "C:\\music", 2},
      {"C:\\music", "C:\\music", 2},
      {"C:\\", "C:", -1},
      {"", "", -1},
      {"C:\\\x95\x5C", "C:\\\x95\x5C", 2},    // C:\表 keeps its 表
      {"C:\\\x83\x5C\\", "C:\\\x83\x5C", 2},  // C:\ソ\ loses only the backslash
      {"\\\\server\\share\\", "\\\\server\\share", 8},
      {"C:\\a\\\\", "C:\\a\\", 4},  // one backslash at a time
  };
  for (const auto& c : cases) {
    char buffer[kMaxPath];
    std::strcpy(buffer, c.path);
    EXPECT_EQ(RemoveBackslash(buffer), c.answer) << c.path;
    EXPECT_STREQ(buffer, c.expected) << c.path;
    std::string text = c.path;
    EXPECT_EQ(RemoveBackslash(&text), c.answer) << c.path;
    EXPECT_EQ(text, c.expected) << c.path;
  }
}

TEST(PathTools, FolderName) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\a\\b\\f.mp3", "b"},
      {"C:\\f.mp3", ""},                      // root folder of a drive
      {"\\\\server\\share\\f.mp3", "share"},  // directly in a share
      {"\\\\server\\share\\a\\f.mp3", "a"},
      {"C:\\\\Dummy.xxx", ""},  // a root with a name behind it
      {"C:\\music\\Dummy.xxx", "music"},
      {"C:\\a\\b\\", "b"},  // a folder path
      {"C:\\a\\b", "a"},
      {"a\\f.mp3", "a"},
      {"f.mp3", ""},
      {"C:f.mp3", ""},
      {"C:\\\x95\x5C\\f.mp3", "\x95\x5C"},                   // C:\表\f.mp3
      {"C:\\a\\\x83\x5Cz\\f.mp3", "\x83\x5Cz"},              // C:\a\ソz\f.mp3
      {"C:\\a\\\x95\x5C", "a"},                              // C:\a\表: 表 is the name
      {"\\\\\x95\x5C\\\x83\x5C\\\x94\x5C.mp3", "\x83\x5C"},  // \\表\ソ\能.mp3
  };
  for (const auto& c : cases) EXPECT_EQ(FolderName(c.path), c.expected) << c.path;
}

TEST(PathTools, FileTitle) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\a\\f.mp3", "f"},
      {"C:\\a\\f.mp3.bak", "f.mp3"},
      {"C:\\a\\f", "f"},
      {"C:\\a.b\\f", "f"},  // a dot in a folder is no extension
      {"C:f.mp3", "f"},
      {"f.mp3", "f"},
      {"C:\\a\\", ""},
      {"C:\\a\\.mp3", ""},
      {"\\\\server\\share\\x.y.mp3", "x.y"},
      {"C:\\\x95\x5C.mp3", "\x95\x5C"},                 // C:\表.mp3
      {"C:\\a\\\x83\x5C\x83\x5C", "\x83\x5C\x83\x5C"},  // C:\a\ソソ
      {"C:\\\x94\x5C\\\xB1.mp3", "\xB1"},               // C:\能\ｱ.mp3
  };
  for (const auto& c : cases) EXPECT_EQ(FileTitle(c.path), c.expected) << c.path;
}

TEST(PathTools, ExtensionIs) {
  const struct {
    const char* path;
    const char* extension;
    bool expected;
  } cases[] = {
      {"C:\\a\\b.Mp3", "MP3", true},
      {"C:\\a\\b.mp3", "mp3", true},
      {"C:\\a\\b.MP3", "Mp3", true},
      {"C:\\a\\b.mp3.bak", "MP3", false},
      {"C:\\a\\b.ApE", "APE", true},
      {"C:\\a\\b.mp", "MP3", false},
      {"C:\\a\\b.mp3x", "MP3", false},
      {"C:\\a.mp3\\b", "MP3", false},  // the dot is in the folder
      {"C:\\a\\b", "", true},
      {"C:\\a\\b", "MP3", false},
      {"C:\\a\\b.\x83\x61", "\x83\x41", false},     // ヂ is not ア
      {"C:\\a\\b.\x83\x61", "\x83\x61", true},      // ヂ is ヂ
      {"C:\\a\\b.mp\x95\x5C", "MP\x95\x5C", true},  // mp表 and MP表
      {"C:\\a\\b.\x82\x8D", "\x82\x6C", false},     // full-width ｍ is not Ｍ
      {"C:\\a\\b.\xB1", "\xB1", true},              // ｱ
      {"C:\\\x95\x5C.mp3", "MP3", true},            // C:\表.mp3
  };
  for (const auto& c : cases) EXPECT_EQ(ExtensionIs(c.path, c.extension), c.expected) << c.path << " " << c.extension;
}

TEST(PathTools, IsNetworkPathAndIsDrivePath) {
  const struct {
    const char* path;
    bool network;
    bool drive;
  } cases[] = {
      {"\\\\server\\share", true, false},
      {"\\\\", true, false},
      {"\\server", false, false},
      {"\\", false, false},
      {"", false, false},
      {"C:\\", false, true},
      {"z:", false, true},
      {"1:\\", false, false},
      {"\x95\x5C\\\\", false, false},  // 表\\ : its 5C is no backslash
      {"music\\a", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNetworkPath(c.path), c.network) << c.path;
    EXPECT_EQ(IsDrivePath(c.path), c.drive) << c.path;
  }
}

TEST(PathTools, DriveRootAndServerPart) {
  const struct {
    const char* path;
    const char* root;
    const char* server;
  } cases[] = {
      {"C:\\a\\b.mp3", "C:", "C:"},
      {"d:", "d:", "d:"},
      {"\\\\server\\share\\a\\b\\f.mp3", "\\\\server\\share", "\\\\server"},
      {"\\\\server\\share\\", "\\\\server\\share", "\\\\server"},
      {"\\\\server\\share", "\\\\server\\share", "\\\\server"},
      {"\\\\server", "\\\\server", "\\\\server"},
      // \\表\ソ\a : the 5C of each character is not the end of a name
      {"\\\\\x95\x5C\\\x83\x5C\\a", "\\\\\x95\x5C\\\x83\x5C", "\\\\\x95\x5C"},
      {"\\\\\x95\x5C\x83\x5C\\\x94\x5C", "\\\\\x95\x5C\x83\x5C\\\x94\x5C", "\\\\\x95\x5C\x83\x5C"},
      {"music\\a", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveRoot(c.path), c.root) << c.path;
    EXPECT_EQ(ServerPart(c.path), c.server) << c.path;
  }
}

class MakeAbsoluteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::CurrentFolder();
    ASSERT_FALSE(saved_.empty());
  }
  void TearDown() override { EXPECT_TRUE(platform::SetCurrentFolder(saved_.c_str())); }

  TempFolder temp_;
  std::string saved_;
};

TEST_F(MakeAbsoluteTest, JoinsARelativePathToTheCurrentFolder) {
  ASSERT_TRUE(platform::SetCurrentFolder(temp_.path().c_str()));
  EXPECT_EQ(MakeAbsolute("Temp"), temp_.path() + "\\Temp");
  EXPECT_EQ(MakeAbsolute("a\\\x95\x5C"), temp_.path() + "\\a\\\x95\x5C");  // a\表

  ASSERT_TRUE(platform::SetCurrentFolder("C:\\"));
  EXPECT_EQ(MakeAbsolute("Temp"), "C:\\Temp");  // no second backslash behind a root
}

TEST_F(MakeAbsoluteTest, LeavesDriveAndNetworkPathsAlone) {
  ASSERT_TRUE(platform::SetCurrentFolder(temp_.path().c_str()));
  for (const char* path : {"C:\\Temp", "q:music", "\\\\server\\share\\x", "\\\\"}) EXPECT_EQ(MakeAbsolute(path), path);
}

TEST_F(MakeAbsoluteTest, AnswersNothingRatherThanACutPath) {
  ASSERT_TRUE(platform::SetCurrentFolder("C:\\"));
  const std::string fits(kMaxPath - 1 - 3, 'x');  // "C:\" and the zero around it
  EXPECT_EQ(MakeAbsolute(fits.c_str()), "C:\\" + fits);
  const std::string longer = fits + "x";
  EXPECT_EQ(MakeAbsolute(longer.c_str()), "");
}

}  // namespace
