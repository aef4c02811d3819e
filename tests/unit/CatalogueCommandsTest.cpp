// velmodex-cli scan, lists and search as a user runs them: in a folder of
// their own, with or without Velmodex.ini, over a folder of audio files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Gives each case a home folder with a small music folder in it. The cases rely on its contents:
// three items, of which music\a.mp3 and music\disc\b.mp3 answer to "band" and "blue sky" and the
// third to neither. A change to WriteMusic therefore changes the counts expected below.
class CatalogueCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    // Without this check a failed setup of the base would go on to write the music into a home
    // folder that may not be there.
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
  }

  // The "path" of each output line, sorted: the folder walk gives the
  // host's order. Code page 932 like the program's paths.
  static Names Paths(const std::string& out) {
    Names paths;
    std::istringstream lines(out);
    // The quote before path belongs to the key: it keeps "host_path" from matching, which ends in
    // the same letters.
    const std::string key = "\"path\": \"";
    for (std::string line; std::getline(lines, line);) {
      std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      std::string path;
      // Reads up to the first quote that isn't escaped. A backslash is dropped and the character
      // behind it taken as it stands, so the doubled backslashes of a path in JSON become single
      // ones again.
      for (at += key.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\') ++at;  // an escaped character
        path += line[at];
      }
      // The output is UTF-8, while the expected paths come from home_.Join in code page 932;
      // unconverted, a name outside ASCII would never compare equal.
      paths.push_back(platform::Utf8ToCp932(path));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(CatalogueCommandsTest, ScanStoresNewListsUnderUniqueNamesInTheTempFolder) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 3"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/Temp/music.MLF"));
  // The same folder again: refused with a pointer to recheck, unless asked.
  EXPECT_EQ(Run(RunScan, {home_.hostPath() + "/music/"}, &out), kExitFailed);
  // The output stays empty on a refusal, so a script that reads it never takes the refusal for a
  // result.
  EXPECT_EQ(out, "");
  EXPECT_NE(errors_.find("already catalogued in " + HostJoin("Temp/music.MLF") +
                         "; bring that list up to date with "
                         "\"velmodex-cli recheck " +
                         HostJoin("Temp/music.MLF") + "\""),
            std::string::npos)
      << errors_;
  // The refusal must come before anything is stored. The same name is expected two lines on, once
  // --again has allowed a second list.
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/music_%001%.MLF"));
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music", "--again"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(fs::exists(home_.hostPath() + "/Temp/music_%001%.MLF"));

  ASSERT_EQ(Run(RunLists, {}, &out), kExitOk) << errors_;
  EXPECT_EQ(Paths(out), (Names{home_.Join("Temp\\music.MLF"), home_.Join("Temp\\music_%001%.MLF")})) << out;
  EXPECT_NE(out.find("\"kind\": \"fixed\""), std::string::npos) << out;

  // Each item found once in each of the two lists.
  const std::string a = home_.Join("music\\a.mp3"), b = home_.Join("music\\disc\\b.mp3");
  const struct {
    CommandArgs args;
    Names found;
  } searches[] = {
      {{"blue sky"}, {a, a, b, b}},
      {{"blue sky", "--field", "0"}, {a, a}},
      {{"blue sky", "--field", "1"}, {b, b}},
      {{"band", "--field", "2"}, {a, a, b, b}},
  };
  // The hits are doubled because both lists are searched. Fields 0 and 1 split the "blue sky" hits
  // between the two files, and the search without a field finds their union.
  for (const auto& c : searches) {
    ASSERT_EQ(Run(RunSearch, c.args, &out), kExitOk) << errors_;
    EXPECT_EQ(Paths(out), c.found) << out;
  }
  // A field number out of range is an error in the call, so the status is kExitUsage and not
  // kExitFailed, which stands for a command that could not do its work.
  EXPECT_EQ(Run(RunSearch, {"band", "--field", "9"}, &out), kExitUsage);
}

TEST_F(CatalogueCommandsTest, HelpOfEveryCommandOnlyPrintsItsUsage) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  // The bytes of the list before any help is asked for; the comparison at the end of the case
  // shows that no command did its work on it.
  const std::string stored = home_.ReadFile("Temp\\music.MLF");
  for (const char* name : {"settings", "dump", "refs", "inspect", "scan", "lists", "recheck", "check", "search", "csv",
                           "m3u", "old", "favourites", "play"}) {
    const Command* command = FindCommand(name);
    ASSERT_NE(command, nullptr) << name;
    // The command itself, and the tool wherever --help stands.
    for (int tool = 0; tool < 2; ++tool) {
      // The first round calls the command's own function with --help alone. The second goes
      // through RunWords with a real list in front of --help, where a command that acted on its
      // arguments as they came would already have touched the list.
      const int status = tool ? RunWords(*command, {list, "--help"}, &out) : Run(command->run, {"--help"}, &out);
      EXPECT_EQ(status, kExitOk) << name << " " << tool;
      // Searching backwards from position 0 can match only there, so this tests that the output
      // starts with the usage line. The blank after the name makes sure the name ends there.
      EXPECT_EQ(out.rfind(std::string("usage: velmodex-cli ") + name + " ", 0), 0u) << name << ":\n" << out;
      // Results are JSON lines, so a brace would mean that the command had run and printed a
      // record.
      EXPECT_EQ(out.find('{'), std::string::npos) << name << ":\n" << out;
      EXPECT_EQ(errors_, "") << name;
    }
  }
  EXPECT_EQ(home_.ReadFile("Temp\\music.MLF"), stored);
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/Log.txt")) << "no recheck ran";
}

TEST_F(CatalogueCommandsTest, UsageErrorsAndTheEndOfTheOptions) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  // A word with a leading dash is read as an option, and an unknown one is a usage error; after
  // "--" the same word is plain text. So "-sky" and "--help" become search texts that match
  // nothing, which is a success with no lines, while "sky" finds the two files with "blue sky".
  const struct {
    CommandFunction command;
    CommandArgs args;
    int status;
    int lines;
  } cases[] = {
      {RunSearch, {""}, kExitUsage, 0},  // the program searches for nothing
      {RunSearch, {"-sky"}, kExitUsage, 0},
      {RunSearch, {"--", "-sky"}, kExitOk, 0},
      {RunSearch, {"--", "sky"}, kExitOk, 2},
      {RunSearch, {"--", "--help"}, kExitOk, 0},
      {RunDump, {"--", "-x.MLF"}, kExitFailed, 0},
      {RunDump, {"-x.MLF"}, kExitUsage, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.command, c.args, &out), c.status) << c.args.back();
    EXPECT_EQ(Lines(out), c.lines) << c.args.back() << ":\n" << out;
    // The failure must come from looking for the file: its message shows that the name got through
    // with its dash and that "--" itself was not taken for a name.
    if (c.status == kExitFailed) {
      EXPECT_NE(errors_.find("velmodex-cli dump: -x.MLF: "), std::string::npos) << errors_;
    }
  }
}

TEST_F(CatalogueCommandsTest, FailuresTakeOneFormOnStandardError) {
  std::string out;
  // Stores the settings first. Without them a command adds a note of the defaults to the errors,
  // and the comparison with the whole text below would fail.
  ASSERT_EQ(Run(RunSettings, {"--defaults"}, &out), kExitOk) << errors_;
  ASSERT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  // Builds a list whose folder is gone: the folder is scanned while it exists and then renamed, so
  // the list is found by its title and the recheck fails at the folder itself.
  fs::create_directories(home_.hostPath() + "/moved");
  home_.WriteFile("moved\\a.mp3", Mp3File("Moved", "Band"));
  ASSERT_EQ(Run(RunScan, {"moved"}, &out), kExitOk) << errors_;
  fs::rename(home_.hostPath() + "/moved", home_.hostPath() + "/elsewhere");
  // Four bytes only; the expected message is that the file ends too early, not that it is of
  // another kind.
  home_.WriteFile("bad.MLF", "TDLE");
  home_.WriteFile("bad.MFL", "not a cache file");
  const std::string temp = HostJoin("Temp");
  // The first three rows show how a list's name is looked up, as the message tells each place
  // tried. A bare name is tried as a file, in the TEMP folder and as a title; without an
  // extension, .MLF is also tried there. A name with a folder in it stands for that one file
  // alone, so the message mentions neither the TEMP folder nor titles.
  const struct {
    const char* command;
    CommandArgs args;
    std::string error;  // the one line
  } cases[] = {
      {"dump",
       {"none.MLF"},
       "velmodex-cli dump: none.MLF: no such media list (no file " + HostJoin("none.MLF") +
           ", no none.MLF in the TEMP folder " + temp +
           ", no list there of this title; velmodex-cli lists shows the lists)"},
      {"csv",
       {"nosuch", "x.csv"},
       "velmodex-cli csv: nosuch: no such media list (no file " + HostJoin("nosuch") +
           ", no nosuch nor nosuch.MLF in the TEMP folder " + temp +
           ", no list there of this title; velmodex-cli lists shows the lists)"},
      {"check",
       {HostJoin("sub/none.MLF")},
       "velmodex-cli check: " + HostJoin("sub/none.MLF") + ": no such media list (no file " + HostJoin("sub/none.MLF") +
           "; velmodex-cli lists shows the lists)"},
      {"dump", {"bad.MLF"}, u8"velmodex-cli dump: bad.MLF: ﾌｧｲﾙｴﾗｰです。 (the file ends too early)"},
      {"refs",
       {"none.rt"},
       u8"velmodex-cli refs: " + HostJoin("none.rt") + u8": ﾌｧｲﾙが見つかりません。 (no such file)"},
      {"scan",
       {"nosuchdir"},
       u8"velmodex-cli scan: " + HostJoin("nosuchdir") + u8": MP3ﾌｧｲﾙの一覧取得に失敗しました。 (no such folder)"},
      {"inspect", {"nosuch.mp3"}, "velmodex-cli inspect: nosuch.mp3: cannot be read (no such file)"},
      {"old",
       {"nosuch.MFL"},
       u8"velmodex-cli old: " + HostJoin("nosuch.MFL") + u8": ﾌｧｲﾙが見つかりません。 (no such file)"},
      {"recheck",
       {"moved"},
       "velmodex-cli recheck: " + HostJoin("moved") +
           ": the list's folder cannot be read; the list was left as it was (it is gone: moved, renamed or deleted)"},
      {"settings",
       {"set", "tempFolder", HostJoin("none")},
       "velmodex-cli settings: " + HostJoin("none") + ": no such folder; tempFolder is left as it was"},
      {"settings",
       {"set", "winampPath", HostJoin("Temp")},
       "velmodex-cli settings: " + HostJoin("Temp") +
           ": no program to play with; winampPath is left as it was (a folder)"},
  };
  // RunWords takes the same way as the tool, so the texts compared are those a user sees, with the
  // command's name in front.
  for (const auto& c : cases) {
    EXPECT_EQ(RunWords(*FindCommand(c.command), c.args, &out), kExitFailed) << c.command;
    // inspect, old and recheck answer with their record of what failed.
    const std::string name = c.command;
    if (name != "inspect" && name != "old" && name != "recheck") {
      EXPECT_EQ(out, "") << c.command;
    }
    // Compares the whole text and not a part of it, so a second line or a missing newline fails
    // too.
    EXPECT_EQ(errors_, c.error + "\n") << c.command;
  }
}

// A usage error: the problem, the command's usage line and where to read
// more, never the whole help.
TEST_F(CatalogueCommandsTest, AUsageErrorPointsToTheCommandsHelp) {
  std::string out;
  const struct {
    const char* command;
    CommandArgs args;
    const char* problem;
  } cases[] = {
      {"search", {"band", "--field", "9"}, kSearchFieldProblem},
      {"dump", {}, "no media list file given"},
      {"settings", {"set", "tempFolder"}, "set takes a NAME and a VALUE (settings set lists the names)"},
      {"settings", {"set", "bogus", "1"}, "no setting bogus can be set (settings set lists the names)"},
  };
  // No settings are stored in this case, so the exact comparison also shows that a usage error
  // comes without the note of the defaults.
  for (const auto& c : cases) {
    const Command& command = *FindCommand(c.command);
    EXPECT_EQ(RunWords(command, c.args, &out), kExitUsage) << c.command;
    // The usage line is put together from the command's own synopsis, so rewording a synopsis
    // doesn't break this case, while a change of the form does.
    EXPECT_EQ(errors_, std::string("velmodex-cli ") + c.command + ": " + c.problem + "\nusage: velmodex-cli " +
                           c.command + " " + command.synopsis + "\ntry 'velmodex-cli " + c.command + " --help'\n");
  }
}

TEST_F(CatalogueCommandsTest, EveryCommandWritesJsonLinesWithTheSameKeys) {
  std::string out;
  ASSERT_EQ(Run(RunSettings, {"--defaults"}, &out), kExitOk) << errors_;
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  // The order matters: the scan in the first row stores the music.MLF that the later rows read.
  // Put before it, they would find no list.
  const struct {
    CommandFunction command;
    CommandArgs args;
  } cases[] = {
      {RunScan, {home_.hostPath() + "/music"}},
      {RunLists, {}},
      {RunSearch, {"band"}},
      {RunDump, {list}},
      {RunRecheck, {list}},
      {RunCheck, {list}},
      {RunCsv, {list, "out.csv"}},
      {RunM3u, {"out.m3u", list}},
      {RunSettings, {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.command, c.args, &out), kExitOk) << c.args.size() << errors_;
    // With no output the loops below would check nothing and the row would pass.
    ASSERT_GT(Lines(out), 0);
    // Takes one line at a time; the newline that closes the last line moves the position to the
    // end of the output and ends the loop.
    for (std::size_t at = 0; at < out.size();) {
      const std::size_t end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      EXPECT_TRUE(line.front() == '{' && line.back() == '}') << line;
      at = end + 1;
    }
    EXPECT_EQ(out.find("\"full_path\""), std::string::npos) << out;
    // The colon limits this to a key, because "file" is allowed as a value, as in "kind": "file".
    EXPECT_EQ(out.find("\"file\":"), std::string::npos) << out;
    // The key with its colon and blank is 10 characters long, so the three characters taken are
    // the start of the value: a quote and 0x, a code written as text and not as a number.
    for (std::size_t at = out.find("\"result\": "); at != std::string::npos; at = out.find("\"result\": ", at + 1))
      EXPECT_EQ(out.substr(at + 10, 3), "\"0x") << out;
  }
}

// The program writes a 38-byte table for an empty view (MLV.RT, PLV.RT):
// a file like any other, unlike one cut short or of another kind.
TEST_F(CatalogueCommandsTest, RefsShowsAnEmptyTableAndRefusesADamagedOne) {
  CRefTable table;
  ASSERT_EQ(table.SaveFile(home_.Join("empty.rt").c_str()), 0);
  // Two blank references are enough, since the case is about the table and not about what its rows
  // refer to.
  table.AddTail(ItemRef{});
  table.AddTail(ItemRef{});
  ASSERT_EQ(table.SaveFile(home_.Join("two.rt").c_str()), 0);
  const std::string two = home_.ReadFile("two.rt");
  // Without its last 10 bytes the file breaks off inside the table, and nothing of it may be
  // shown, not even the reference that is still whole.
  home_.WriteFile("cut.rt", two.substr(0, two.size() - 10));
  home_.WriteFile("other.rt", "Velmorandine_RefTableDatasXXXX");
  // A good table gives one line for itself and one for each reference, so 1 line when empty and 3
  // with two references.
  const struct {
    const char* file;
    int status;
    int lines;
    const char* says;  // in the output, or in the errors when failed
  } cases[] = {
      {"empty.rt", kExitOk, 1, "\"count\": 0"},
      {"two.rt", kExitOk, 3, "\"count\": 2"},
      {"cut.rt", kExitFailed, 0, "(the file ends too early)"},
      {"other.rt", kExitFailed, 0, "not a reference list file (no REFT)"},
  };
  std::string out;
  for (const auto& c : cases) {
    EXPECT_EQ(Run(RunRefs, {c.file}, &out), c.status) << c.file << errors_;
    EXPECT_EQ(Lines(out), c.lines) << c.file << out;
    EXPECT_NE((c.status == kExitOk ? out : errors_).find(c.says), std::string::npos) << c.file << out << errors_;
  }
}

TEST_F(CatalogueCommandsTest, AFileThatCannotBeReadIsReportedAndSkipped) {
  // An empty file has the right extension but nothing to read. It is counted among the files, 3
  // items and 1 skipped making 4, but gets no item.
  home_.WriteFile("music\\empty.mp3", "");
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"skipped\": 1"), std::string::npos) << out;
  EXPECT_NE(out.find("\"files\": 4"), std::string::npos) << out;
  EXPECT_NE(errors_.find(HostJoin("music/empty.mp3") + ": skipped, not catalogued"), std::string::npos) << errors_;
  // Rechecks of the unchanged folder list it among the skipped files, and
  // say nothing of it, nor of new files.
  for (int round = 0; round < 2; ++round) {
    // The second round shows that the first one saved the record of the skipped file again; if it
    // were lost, the file would turn up as new or be reported once more.
    ASSERT_EQ(Run(RunRecheck, {"music"}, &out), kExitOk) << errors_;
    EXPECT_EQ(errors_.find("skipped"), std::string::npos) << errors_;
    EXPECT_EQ(out.find("新規"), std::string::npos) << out;
    EXPECT_NE(out.find("\"host_path\": \"" + InJson(HostJoin("music/empty.mp3")) + "\", \"kind\": \"file\""),
              std::string::npos)
        << out;
  }
}

TEST_F(CatalogueCommandsTest, AFolderWithoutAudioStoresNothing) {
  fs::create_directories(home_.hostPath() + "/empty");
  std::string out;
  EXPECT_EQ(Run(RunScan, {home_.hostPath() + "/empty"}, &out), kExitFailed);
  // The code is looked for as text in the errors, because the exit status alone doesn't tell this
  // failure from others.
  EXPECT_NE(errors_.find("0x80010606"), std::string::npos) << errors_;
  // The newline in front shows that the failure starts a line of its own, after the note of the
  // defaults; this case stores no settings, so the note appears.
  EXPECT_NE(errors_.find("\nvelmodex-cli scan: " + HostJoin("empty") + ": "), std::string::npos) << errors_;
  EXPECT_EQ(Lines(errors_), 2) << "the note of the defaults, the failure: " << errors_;
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/empty.MLF"));
}

// lists reads each list's header alone: a list whose records are cut short
// is listed by its header (what a full load would refuse), one that is no
// list at all is refused.
TEST_F(CatalogueCommandsTest, ListsReadsOnlyTheHeaders) {
  std::string out;
  ASSERT_EQ(Run(RunSettings, {"--defaults"}, &out), kExitOk) << errors_;
  ASSERT_EQ(Run(RunScan, {"music"}, &out), kExitOk) << errors_;
  const std::string whole = home_.ReadFile("Temp\\music.MLF");
  // 1200 bytes contain the whole header and break off within the records. The 600 bytes used
  // further down end inside the header, which is what separates the two outcomes.
  home_.WriteFile("Temp\\cut.MLF", whole.substr(0, 1160 + 40));
  EXPECT_EQ(RunWords(*FindCommand("lists"), {}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 2) << out;
  EXPECT_NE(out.find("\"items\": 3, \"kind\": \"fixed\""), std::string::npos) << out;
  // The bare name is found in the TEMP folder, so the refusal is about the contents and not about
  // a missing file.
  EXPECT_EQ(RunWords(*FindCommand("dump"), {"cut.MLF"}, &out), kExitFailed) << "a full load refuses it";

  home_.WriteFile("Temp\\short.MLF", whole.substr(0, 600));
  EXPECT_EQ(RunWords(*FindCommand("lists"), {}, &out), kExitFailed);
  // The two lists with a readable header are still printed, although the status now says failed.
  EXPECT_EQ(Lines(out), 2) << out;
  EXPECT_NE(errors_.find("short.MLF"), std::string::npos) << errors_;
}

// Every command that reads the lists of the TEMP folder goes on past a
// damaged one, says so and fails: the answer is not the whole catalogue.
TEST_F(CatalogueCommandsTest, ADamagedListOfTheTempFolderFailsEveryCommandThatReadsThem) {
  std::string out;
  ASSERT_EQ(Run(RunSettings, {"--defaults"}, &out), kExitOk) << errors_;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  home_.WriteFile("Temp\\broken.MLF", "TDLE");
  const struct {
    const char* name;
    CommandArgs args;
    // The damaged list must not hide the others: one list, the two files that match "band", and
    // one line for the playlist written. No line is expected from favourites, whose failure
    // therefore shows in the status and the errors alone.
    int lines;  // of the lists that did load
  } cases[] = {
      {"lists", {}, 1},
      {"search", {"band"}, 2},
      {"favourites", {"--count", "10"}, 0},
      {"m3u", {"out.m3u", "--search", "band"}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWords(*FindCommand(c.name), c.args, &out), kExitFailed) << c.name;
    EXPECT_EQ(Lines(out), c.lines) << c.name << ":\n" << out;
    // One line for the one damaged list, however many lists the command goes through; the settings
    // stored above keep the note of the defaults from adding a second.
    EXPECT_EQ(Lines(errors_), 1) << c.name << ":\n" << errors_;
    EXPECT_NE(errors_.find("velmodex-cli " + std::string(c.name) + ": "), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("broken.MLF"), std::string::npos) << errors_;
  }
}

}  // namespace
