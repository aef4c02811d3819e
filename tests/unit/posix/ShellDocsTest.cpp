// The shell texts kept in cli/shell: made from the usage text, naming every
// command, and the copies in the tree as the tool makes them now.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Commands.h"
#include "ShellDocs.h"

namespace {

std::string Kept(const std::string& name) {
  std::ifstream in(std::string(VEL_SOURCE_DIR) + "/cli/shell/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShellDocsTest, TheKeptTextsAreWhatTheToolMakesAndNameEveryCommand) {
  const struct {
    const char* file;
    std::string made;
    const char* before;  // how a command's name stands in it
    const char* after;
  } texts[] = {
      {"velmodex-cli.bash", BashCompletion(), "    ", ") options="},
      {"_velmodex-cli", ZshCompletion(), "    '", ":"},
      {"velmodex-cli.1", ManPage(), ".B ", " "},
  };
  std::size_t count = 0;
  const Command* commands = CommandTable(&count);
  ASSERT_GT(count, 10u);
  for (const auto& text : texts) {
    EXPECT_EQ(Kept(text.file), text.made) << text.file << ": run scripts/make-cli-docs.sh";
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = commands[i].name;
      EXPECT_NE(text.made.find(text.before + name + text.after), std::string::npos) << text.file << ": " << name;
    }
  }
  // Every option of a synopsis is offered for its command.
  EXPECT_NE(BashCompletion().find("    scan) options=\"--again -q --help\""), std::string::npos) << BashCompletion();
  EXPECT_NE(BashCompletion().find("--settings|--drives|--generate) ((i++))"), std::string::npos);
  // The manual page says what --help says.
  EXPECT_NE(ManPage().find("130 cancelled by Ctrl+C"), std::string::npos);
}

TEST(ShellDocsTest, TheBashScriptIsBashAndCompletes) {
  const std::string script = std::string(VEL_SOURCE_DIR) + "/cli/shell/velmodex-cli.bash";
  EXPECT_EQ(std::system(("bash -n '" + script + "'").c_str()), 0);
  // What bash offers after "velmodex-cli sc" and "velmodex-cli scan --a".
  const std::string run = "bash -c 'source \"" + script +
                          "\"; COMP_WORDS=(velmodex-cli sc); COMP_CWORD=1; _velmodex_cli; echo \"${COMPREPLY[*]}\"; "
                          "COMP_WORDS=(velmodex-cli --settings x.ini scan --a); COMP_CWORD=4; _velmodex_cli; "
                          "echo \"${COMPREPLY[*]}\"'";
  FILE* pipe = popen(run.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  for (int c; (c = std::fgetc(pipe)) != EOF;) out.push_back(static_cast<char>(c));
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, "scan\n--again\n");
}

}  // namespace
