// A posix file name may hold a backslash, which a program path takes for a
// separator: the name is kept whole (its backslash escaped), so that the
// file is catalogued, found again and named as the host names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Commands.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/FileCheck.h"
#include "platform/posix/DriveTable.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

class BackslashNamesTest : public CommandTest {};

TEST_F(BackslashNamesTest, TheHostsNamesComeBackByteForByte) {
  using platform::posix::HostNameToWhole;
  using platform::posix::WholeNameToHost;
  const struct {
    std::string host;
    bool backslashEscaped;
  } cases[] = {
      {"back\\slash.mp3", true},    {"\\lead and trail\\", true},
      {u8"caf\u00e9\\x.mp3", true}, {"\x83\x5C.mp3", false},  // Shift_JIS "so": its second byte is no separator
      {u8"\uF75C.mp3", false},  // the escape's own character, as a name has it: its bytes escaped
      {"plain.mp3", false},
  };
  for (const auto& c : cases) {
    bool codePage932 = false;
    const std::string whole = HostNameToWhole(c.host, &codePage932);
    // No separator in a whole name but a double-byte character's second byte.
    EXPECT_TRUE(whole.find('\\') == std::string::npos || codePage932) << c.host;
    EXPECT_EQ(whole.find(u8"\uF75C") != std::string::npos, c.backslashEscaped) << c.host;
    if (!codePage932) {
      EXPECT_EQ(WholeNameToHost(whole), c.host) << c.host;
    }
  }
}

TEST_F(BackslashNamesTest, AFileWithABackslashIsCataloguedAndCounted) {
  WriteMusic();
  home_.WriteFile("music\\plain.mp3", Mp3File("Plain"));
  {
    std::ofstream out(home_.hostPath() + "/music/back\\slash.mp3", std::ios::binary);
    out << Mp3File("Slash", "Band");
  }
  std::string out;
  ASSERT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"files\": 5, \"items\": 5, \"skipped\": 0"), std::string::npos) << out;
  EXPECT_EQ(errors_.find("skipped"), std::string::npos) << errors_;

  ASSERT_EQ(Run(RunDump, {"music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"host_path\": \"" + HostJoin("music/back\\\\slash.mp3") + "\""), std::string::npos) << out;
  // Found again: the recheck keeps it, the check finds it.
  ASSERT_EQ(Run(RunRecheck, {"music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items_before\": 5, \"items\": 5"), std::string::npos) << out;
  EXPECT_EQ(Run(RunCheck, {"music"}, &out), kExitOk) << out;
}

}  // namespace
