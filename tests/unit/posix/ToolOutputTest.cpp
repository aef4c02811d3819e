// What velmodex-cli does when its standard output cannot take the answer:
// a full device, a file size limit, a reader that went away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "posix/ToolProcess.h"
#include "support/CommandTest.h"

namespace {

// Runs the real velmodex-cli program with a standard output that fails, and checks its exit code
// and what it writes to standard error. ToFile and Limited describe the two kinds of start used
// for outputs that cannot take the whole answer. SetUp makes the settings and the scanned list
// through Run, and RunTool is then given the same home folder, so the commands have something to
// answer with.
ToolStart ToFile(const std::string& path) {
  ToolStart start;
  start.out = path;
  return start;
}
ToolStart Limited(long long bytes) {
  ToolStart start;
  start.fileSizeLimit = bytes;
  return start;
}

class ToolOutputTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    ASSERT_TRUE(std::filesystem::exists(ToolPath())) << ToolPath();
    WriteMusic();
    std::string out;
    ASSERT_EQ(Run(RunSettings, {"--defaults"}, &out), kExitOk) << errors_;
    ASSERT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  }
};

TEST_F(ToolOutputTest, AnAnswerThatCannotBeWrittenFailsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    ToolStart start;
  };
  const Case cases[] = {
      {{"dump", "music"}, ToFile("/dev/full")},
      {{"csv", "music", "-", "--utf8"}, ToFile("/dev/full")},
      {{"lists"}, ToFile("/dev/full")},
      {{"search", "Band"}, ToFile("/dev/full")},
      {{"settings"}, ToFile("/dev/full")},
      {{"--version"}, ToFile("/dev/full")},
      {{"dump", "--help"}, ToFile("/dev/full")},
      // The answer is larger than the limit: it must not pass for a whole one.
      {{"dump", "music"}, Limited(600)},
      {{"csv", "music", "-", "--utf8"}, Limited(100)},
  };
  for (const Case& c : cases) {
    const std::string name = c.args[0] + (c.start.fileSizeLimit >= 0 ? "-limited" : "-full");
    std::string err;
    EXPECT_EQ(RunTool(home_.hostPath(), c.args, name, &err, c.start), kExitFailed) << name << ": " << err;
    EXPECT_EQ(Lines(err), 1) << name << ": " << err;
    EXPECT_NE(err.find("velmodex-cli"), std::string::npos) << err;
    EXPECT_NE(err.find("standard output"), std::string::npos) << name << ": " << err;
  }
}

TEST_F(ToolOutputTest, AnAnswerToAClosedPipeEndsQuietly) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Closed before the tool starts, so its first write already meets a pipe without a reader.
  close(ends[0]);  // no reader
  ToolStart start;
  start.outFd = ends[1];
  std::string err;
  // 13 is SIGPIPE, and 128 plus the signal number is how shells report a program ended by a
  // signal: 141.
  EXPECT_EQ(RunTool(home_.hostPath(), {"dump", "music"}, "piped", &err, start), 128 + 13);
  // Kept open until the tool has ended, since this is the descriptor it is given as output.
  close(ends[1]);
  EXPECT_EQ(err, "");
}

}  // namespace
