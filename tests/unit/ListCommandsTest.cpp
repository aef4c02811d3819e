// velmodex-cli csv, recheck and check as a user runs them: in a folder of
// their own with the list of a scan in its TEMP folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "Commands.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

class ListCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
    std::string out;
    ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
    list_ = home_.hostPath() + "/Temp/music.MLF";
  }

  std::string list_;
};

TEST_F(ListCommandsTest, AFailedExportLeavesThePreviousFileAsItWas) {
  std::string out;
  ASSERT_EQ(Run(RunCsv, {list_, "out.csv", "--fields", "3,17"}, &out), kExitOk) << errors_;
  const std::string previous = home_.ReadFile("out.csv");
  ASSERT_NE(previous.find("\"Blue Sky\",\r\n"), std::string::npos) << previous;
  const struct {
    const char* what;
    CommandArgs args;
    int status;
  } cases[] = {
      {"an unknown field after a good one", {list_, "out.csv", "--fields", "3,99"}, kExitUsage},
      {"a negative field", {list_, "out.csv", "--fields", "-1"}, kExitUsage},
      {"a list that is not there", {home_.hostPath() + "/Temp/none.MLF", "out.csv", "--fields", "3"}, kExitFailed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(RunCsv, c.args, &out), c.status) << c.what;
    EXPECT_EQ(home_.ReadFile("out.csv"), previous) << c.what;
  }
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/new.csv"));
  EXPECT_EQ(Run(RunCsv, {list_, "new.csv", "--fields", "3,99"}, &out), kExitUsage);
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/new.csv")) << "nothing is written for a refused export";
}

}  // namespace
