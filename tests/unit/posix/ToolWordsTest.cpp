// The tool's own words as a user types them: a mistyped command, an option
// it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "posix/ToolProcess.h"
#include "support/CommandTest.h"

namespace {

class ToolWordsTest : public CommandTest {};

TEST_F(ToolWordsTest, AWordTheToolDoesNotKnowPointsToItsHelp) {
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
    EXPECT_EQ(err, "velmodex-cli: " + c.problem +
                       "\nusage: velmodex-cli [OPTIONS] COMMAND [ARGS]\ntry 'velmodex-cli --help'\n");
  }
}

}  // namespace
