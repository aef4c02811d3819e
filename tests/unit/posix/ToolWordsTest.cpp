// The tool's own words as a user types them: a mistyped command, an option
// it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "posix/ToolProcess.h"
#include "support/CommandTest.h"

namespace {

// Runs the built velmodex-cli as a separate process inside the fixture's temporary folder and
// checks its exit status, standard error and standard output. RunTool serves where status and
// errors are enough, while a Tool object is used where the printed output matters too. Files,
// drive tables and settings have to be written before the process that reads them starts, and Wait
// must return before Out or Err are read, since the child fills those files until it ends.
class ToolWordsTest : public CommandTest {};

TEST_F(ToolWordsTest, AWordTheToolDoesNotKnowPointsToItsHelp) {
  // One case covers a word with no near match: "frobnicate" gets no suggestion, so the message
  // stops after the quoted word.
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"serch", "band"}, "unknown command 'serch'; did you mean 'search'?"},
      {{"dmp", "x"}, "unknown command 'dmp'; did you mean 'dump'?"},
      {{"rechek"}, "unknown command 'rechek'; did you mean 'recheck'?"},
      {{"fav"}, "unknown command 'fav'; did you mean 'favourites'?"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"help", "lsts"}, "unknown command 'lsts'; did you mean 'lists'?"},
      {{"--bogus", "lists"}, "unknown option --bogus"},
      {{}, "no command given"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(RunTool(home_.hostPath(), c.args, "words", &err), kExitUsage) << c.problem;
    // The whole error text is compared, so an extra or missing line fails the case as surely as a
    // wrong word.
    EXPECT_EQ(err, "velmodex-cli: " + c.problem +
                       "\nusage: velmodex-cli [OPTIONS] COMMAND [ARGS]\ntry 'velmodex-cli --help'\n");
  }
}

// The drive table of $VELMODEX_DRIVES serves every command without naming
// it each time; --drives wins over it.
TEST_F(ToolWordsTest, TheDriveTableComesAlsoFromTheEnvironment) {
  WriteMusic();
  // With M: laid over the music folder, a scan of "music" reports the drive's root instead of a
  // long path below C:.
  home_.WriteFile("table.txt", "drive C: fixed /\ndrive M: fixed " + home_.hostPath() + "/music\n");
  home_.WriteFile("other.txt", "drive C: fixed /\n");
  ToolStart withTable;
  withTable.environment = {"VELMODEX_DRIVES=" + home_.hostPath() + "/table.txt"};
  std::string err;
  ASSERT_EQ(RunTool(home_.hostPath(), {"settings", "--defaults"}, "init", &err), kExitOk) << err;
  {
    Tool scan(home_.hostPath(), {"scan", "music"}, "scan", withTable);
    ASSERT_EQ(scan.Wait(), kExitOk) << scan.Err();
    EXPECT_NE(scan.Out().find("\"folder\": \"M:\\\\\""), std::string::npos) << scan.Out();
  }
  {
    // The table other.txt knows just C:, so the same folder now shows under C: although the
    // environment still names table.txt. The relative name works because Tool changes into the
    // folder before it starts the program.
    Tool scan(home_.hostPath(), {"--drives", "other.txt", "scan", "--again", "music"}, "again", withTable);
    ASSERT_EQ(scan.Wait(), kExitOk) << scan.Err();
    EXPECT_NE(scan.Out().find("\"folder\": \"C:\\\\"), std::string::npos) << scan.Out();
  }
  ToolStart missing;
  missing.environment = {"VELMODEX_DRIVES=" + home_.hostPath() + "/none.txt"};
  EXPECT_EQ(RunTool(home_.hostPath(), {"lists"}, "missing", &err, missing), kExitFailed);
  EXPECT_EQ(Lines(err), 1) << err;
  EXPECT_NE(err.find("VELMODEX_DRIVES"), std::string::npos) << err;
}

// The global options, and any option's value after "=", wherever a user
// puts them: before the command or after it.
TEST_F(ToolWordsTest, GlobalOptionsAndJoinedValuesAfterTheCommand) {
  WriteMusic();
  home_.WriteFile("table.txt", "drive C: fixed /\ndrive M: fixed " + home_.hostPath() + "/music\n");
  std::string err;
  ASSERT_EQ(RunTool(home_.hostPath(), {"settings", "init", "other.ini"}, "init", &err), kExitOk) << err;
  {
    // Separate and "=" forms are mixed here on purpose, all after the command's own argument.
    Tool scan(home_.hostPath(), {"scan", "music", "--settings", "other.ini", "--drives=table.txt", "-q"}, "scan");
    ASSERT_EQ(scan.Wait(), kExitOk) << scan.Err();
    EXPECT_NE(scan.Out().find("\"folder\": \"M:\\\\\""), std::string::npos) << scan.Out();
  }
  {
    Tool lists(home_.hostPath(), {"lists", "--settings=other.ini"}, "lists");
    ASSERT_EQ(lists.Wait(), kExitOk) << lists.Err();
    EXPECT_EQ(Lines(lists.Out()), 1) << lists.Out();
  }
  {
    Tool search(home_.hostPath(), {"search", "--field=artist", "solo", "--settings=other.ini"}, "search");
    ASSERT_EQ(search.Wait(), kExitOk) << search.Err();
    // WriteMusic gives the artist "Solo" to one file, "Rain", hence a single line.
    EXPECT_EQ(Lines(search.Out()), 1) << search.Out();
  }
  // After "--" the words are the command's.
  EXPECT_EQ(RunTool(home_.hostPath(), {"search", "--settings=other.ini", "--", "--settings"}, "end", &err), kExitOk)
      << err;
  // The option is the last word, so no value is left for it to take.
  EXPECT_EQ(RunTool(home_.hostPath(), {"lists", "--settings"}, "none", &err), kExitUsage);
  EXPECT_NE(err.find("--settings needs a file"), std::string::npos) << err;
}

}  // namespace
