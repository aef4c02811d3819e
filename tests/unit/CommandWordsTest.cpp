#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Commands.h"

namespace {

// How the words of a command read: each word as "-x" (an option), "=v" (a
// value of the option before) or "v" (an operand). The options named
// --value take one.
std::string Read(const CommandArgs& args) {
  std::string read;
  CommandWords words("search", args);
  while (words.Next()) {
    if (!read.empty()) read += ' ';
    if (!words.IsOption()) {
      read += "'" + words.Word() + "'";
      continue;
    }
    read += words.Word();
    std::string value;
    if (words.Is("--value")) read += words.TakeValue(&value) ? " =" + value : " (no value)";
  }
  return read;
}

TEST(CommandWordsTest, OptionsOperandsValuesAndTheEndOfTheOptions) {
  const struct {
    CommandArgs args;
    const char* read;
  } cases[] = {
      {{}, ""},
      {{"a", "-x", "--long", "b"}, "'a' -x --long 'b'"},
      // "-" and the empty word are operands, like any word after "--".
      {{"-", "", "--", "-x", "--", "--help"}, "'-' '' '-x' '--' '--help'"},
      {{"--value", "-x", "-y"}, "--value =-x -y"},
      // A value is read once: "--" as a value does not end the options.
      {{"--value", "--", "-x", "--", "-y"}, "--value =-- -x '-y'"},
      {{"a", "--value"}, "'a' --value (no value)"},
      // A value joined by "=" (empty too); one an option without values
      // was given comes back as the word it was.
      {{"--value=-x", "--value=", "b"}, "--value =-x --value = 'b'"},
      {{"--flag=1", "--value=a=b"}, "--flag --flag=1 --value =a=b"},
      {{"-x=1", "--=a", "--", "--value=x"}, "-x=1 --=a '--value=x'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.args), c.read) << c.read;
}

TEST(CommandWordsTest, UsageAnswersTheHelpOrTheProblem) {
  const CommandArgs args = {"--bogus"};
  CommandWords words("search", args);
  ASSERT_TRUE(words.Next());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(words.Usage(), kExitOk);
  EXPECT_EQ(words.UnknownOption(), kExitUsage);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.rfind("usage: velmodex-cli search ", 0), 0u) << out;
  EXPECT_EQ(errors.rfind("velmodex-cli search: unknown option --bogus\nusage: velmodex-cli search ", 0), 0u) << errors;

  const CommandArgs joined = {"--flag=1"};
  CommandWords flag("search", joined);
  ASSERT_TRUE(flag.Next() && flag.Next());
  testing::internal::CaptureStderr();
  EXPECT_EQ(flag.UnknownOption(), kExitUsage);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused.rfind("velmodex-cli search: --flag takes no value\n", 0), 0u) << refused;
}

TEST(CommandWordsTest, SearchFieldsByNameOrNumber) {
  const struct {
    const char* word;
    int field;  // -1: refused
  } cases[] = {{"title", 0}, {"album", 1},  {"artist", 2}, {"comment", 3}, {"folder", 4},
               {"genre", 5}, {"file", 6},   {"all", 7},    {"0", 0},       {"7", 7},
               {"8", -1},    {"Title", -1}, {"year", -1},  {"", -1},       {"07", -1}};
  for (const auto& c : cases) {
    int field = -1;
    EXPECT_EQ(ParseSearchField(c.word, &field), c.field >= 0) << c.word;
    if (c.field >= 0) {
      EXPECT_EQ(field, c.field) << c.word;
    }
  }
}

}  // namespace
