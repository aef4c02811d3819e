// velmodex-cli csv, recheck and check as a user runs them: in a folder of
// their own with the list of a scan in its TEMP folder.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "Catalogue.h"
#include "Commands.h"
#include "base/TextField.h"
#include "base/results/EngineResults.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/MediaList.h"
#include "engine/EngineJob.h"
#include "engine/Recheck.h"
#include "platform/Event.h"
#include "settings/SystemData.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

// Gives every test a fresh home whose music folder has been scanned into a list, so a test may
// change or delete files freely. Commands go through Run, which hands back the exit status and the
// standard output; what they report as errors is read from errors_.
class ListCommandsTest : public CommandTest {
 protected:
  // An ASSERT returns only from the function it stands in, so the base SetUp is wrapped to stop
  // here too when it fails. The music must be written before the scan that reads it.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
    std::string out;
    ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
    list_ = home_.hostPath() + "/Temp/music.MLF";
  }

  // "key": "text" as the JSON lines write it (backslashes doubled).
  static std::string JsonPair(const std::string& key, const std::string& text) {
    // Only backslashes are escaped: C:\a becomes C:\\a. A text with quotes or control characters
    // would not match the real JSON, so this serves paths and plain words.
    std::string quoted;
    for (char c : text) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "\"" + key + "\": \"" + quoted + "\"";
  }

  // The list by its host path, with forward slashes; home_.Join gives the same file by the path
  // the program itself uses.
  std::string list_;
};

TEST_F(ListCommandsTest, AFailedExportLeavesThePreviousFileAsItWas) {
  std::string out;
  // A good export comes first, so that there is a file for the failing ones to leave alone.
  ASSERT_EQ(Run(RunCsv, {list_, "out.csv", "--fields", "3,17"}, &out), kExitOk) << errors_;
  const std::string previous = home_.ReadFile("out.csv");
  ASSERT_NE(previous.find("\"Blue Sky\",\r\n"), std::string::npos) << previous;
  // Wrong fields end as a usage error, a missing list as a failed run; the first case has a valid
  // field in front, so a command that wrote while still reading its fields would be caught.
  const struct {
    const char* what;
    CommandArgs args;
    int status;
  } cases[] = {
      {"an unknown field after a good one", {list_, "out.csv", "--fields", "3,99"}, kExitUsage},
      {"a negative field", {list_, "out.csv", "--fields", "-1"}, kExitUsage},
      {"the host path in the program's CSV", {list_, "out.csv", "--fields", "title,host_path"}, kExitUsage},
      {"a list that is not there", {home_.hostPath() + "/Temp/none.MLF", "out.csv", "--fields", "3"}, kExitFailed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(RunCsv, c.args, &out), c.status) << c.what;
    // The whole content is compared after every case, so even a file emptied before the error was
    // found would fail.
    EXPECT_EQ(home_.ReadFile("out.csv"), previous) << c.what;
  }
  // Makes sure the file was not there beforehand; otherwise the same check after the refused
  // export would prove nothing.
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/new.csv"));
  EXPECT_EQ(Run(RunCsv, {list_, "new.csv", "--fields", "3,99"}, &out), kExitUsage);
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/new.csv")) << "nothing is written for a refused export";
}

// csv and m3u write where the user points them: only a regular file is
// replaced, and what it was (its permissions, the link that led to it) stays.
TEST_F(ListCommandsTest, ExportsReplaceOnlyARegularFileTheUserMayWrite) {
  const struct {
    const char* what;
    CommandFunction command;
    CommandArgs args;  // the output path is put first for m3u, second for csv
  } exports[] = {{"csv", RunCsv, {list_, "--fields", "3"}}, {"m3u", RunM3u, {list_}}};
  const std::string old = "old text\n";
  for (const auto& e : exports) {
    // Puts the output path where the command expects it, in a copy of the table's arguments: csv
    // gets the list, the target, then the options, while m3u gets the target first.
    const auto run = [&](const std::string& target, std::string* out) {
      CommandArgs args = e.args;
      args.insert(e.command == RunCsv ? args.begin() + 1 : args.begin(), target);
      return Run(e.command, args, out);
    };
    std::string out;
    // Read-only: refused in one line, the file kept.
    home_.WriteFile("locked.txt", old);
    // Write permission is taken from owner, group and others alike, which also makes the file
    // read-only on Windows.
    fs::permissions(home_.hostPath() + "/locked.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(run("locked.txt", &out), kExitFailed) << e.what;
    EXPECT_EQ(home_.ReadFile("locked.txt"), old) << e.what;
    EXPECT_NE(errors_.find("locked.txt"), std::string::npos) << e.what << errors_;
    EXPECT_NE(errors_.find("read-only"), std::string::npos) << e.what << errors_;
    // One line means that the reason is given once, without a second message from a later step.
    EXPECT_EQ(Lines(errors_), 1) << e.what << errors_;
    // Made writable again first because Windows may refuse to delete a read-only file, and the
    // name is needed once more for the next command.
    fs::permissions(home_.hostPath() + "/locked.txt", fs::perms::owner_write, fs::perm_options::add);
    fs::remove(home_.hostPath() + "/locked.txt");

    // "-": standard output, no file of that name.
    ASSERT_EQ(run("-", &out), kExitOk) << e.what << errors_;
    // The CSV holds the title in quotes, while the m3u is recognised by the file name.
    EXPECT_NE(out.find(e.command == RunCsv ? "\"Rain\"" : "c.mp3"), std::string::npos) << e.what << out;
    EXPECT_FALSE(fs::exists(home_.hostPath() + "/-")) << e.what;
#ifndef _WIN32
    // A link: its target gets the text, the link stays a link.
    home_.WriteFile("real.txt", old);
    // The link's target is relative and is resolved from the folder of the link, so both must lie
    // in the same one.
    fs::create_symlink("real.txt", home_.hostPath() + "/link.txt");
    ASSERT_EQ(run("link.txt", &out), kExitOk) << e.what << errors_;
    EXPECT_TRUE(fs::is_symlink(home_.hostPath() + "/link.txt")) << e.what;
    // Different content in the target shows that the text went through the link. The file is kept
    // for the permission check that follows.
    EXPECT_NE(home_.ReadFile("real.txt"), old) << e.what;
    fs::remove(home_.hostPath() + "/link.txt");

    // The permissions stay.
    fs::permissions(home_.hostPath() + "/real.txt", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(run("real.txt", &out), kExitOk) << e.what << errors_;
    // The mask leaves the nine read, write and execute bits. A file newly made under the usual
    // settings would be readable by others too, so a plain replacement would show here.
    EXPECT_EQ(fs::status(home_.hostPath() + "/real.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << e.what;
    fs::remove(home_.hostPath() + "/real.txt");

    // A FIFO (as a device) is never replaced by a file.
    const std::string fifo = home_.hostPath() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for writing waits until somebody reads from it, so a command that opened the
    // target before looking at its kind would hang here.
    EXPECT_EQ(run("pipe", &out), kExitFailed) << e.what;
    EXPECT_TRUE(fs::is_fifo(fifo)) << e.what;
    EXPECT_NE(errors_.find("not a regular file"), std::string::npos) << e.what << errors_;
    EXPECT_EQ(Lines(errors_), 1) << e.what << errors_;
    // Must go before the next command's round, as mkfifo fails on a name that exists.
    fs::remove(fifo);
#endif
  }
}

TEST_F(ListCommandsTest, ARecheckKeepsThePlayDataOfTheFilesItReadsAgain) {
  const std::string path = home_.Join("Temp\\music.MLF");
  CMediaItemList items;
  ASSERT_EQ(items.Load(path.c_str()), kResultOk);
  // Gives every item a play count and time that a scan of the files cannot supply, so finding them
  // later means they were carried over.
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
    at->record.playCount = 4;
    at->record.lastPlayed = 1700000000;
  }
  ASSERT_EQ(items.Save(path.c_str()), kResultOk);
  const fs::path touched = home_.hostPath() + "/music/a.mp3";
  // Ten seconds are added so that a.mp3 no longer has the write time stored in the list and the
  // plain recheck has a changed file to read.
  fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(10));
  std::string out;
  // First a plain recheck, then a forced one on the list the first has left, so the play data has
  // to survive both in a row.
  for (const CommandArgs& args : {CommandArgs{list_}, CommandArgs{list_, "--force"}}) {
    ASSERT_EQ(Run(RunRecheck, args, &out), kExitOk) << errors_;
    // The command saves to the file, so the list is loaded again. The count of 3 also shows that
    // loading replaces the items held before rather than adding to them.
    ASSERT_EQ(items.Load(path.c_str()), kResultOk);
    ASSERT_EQ(items.GetCount(), 3u);
    for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
      EXPECT_EQ(at->record.playCount, 4u) << args.back() << " " << at->record.fileName;
      EXPECT_EQ(at->record.lastPlayed, 1700000000) << args.back() << " " << at->record.fileName;
    }
  }
}

TEST_F(ListCommandsTest, AListIsNamedByAnyPathItsFileNameOrItsTitle) {
  std::string out;
  // The beginning of the header line with both paths. Comparing just this much leaves the test
  // independent of the members that follow.
  const std::string head = "{" + JsonPair("kind", "header") + ", " + JsonPair("path", home_.Join("Temp\\music.MLF")) +
                           ", " + JsonPair("host_path", HostJoin("Temp/music.MLF")) + ", ";
  // The program's path, the host path, a path relative to the home folder, the file name and the
  // bare word must all lead to the same list.
  for (const std::string& word : {home_.Join("Temp\\music.MLF"), list_, std::string("Temp/music.MLF"),
                                  std::string("music.MLF"), std::string("music")}) {
    ASSERT_EQ(Run(RunDump, {word}, &out), kExitOk) << word << ": " << errors_;
    EXPECT_EQ(out.substr(0, head.size()), head) << word;
  }

  CMediaItemList items;
  ASSERT_EQ(items.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  // The new title has nothing in common with the file name road.MLF, so only a search by title can
  // find this list.
  CopyText(items.header.title, sizeof items.header.title, "Road Songs");
  ASSERT_EQ(items.Save(home_.Join("Temp\\road.MLF").c_str()), kResultOk);
  ASSERT_EQ(Run(RunDump, {"Road Songs"}, &out), kExitOk) << errors_;
  // Cuts the output before the host path, leaving the kind and the path, which is enough to tell
  // which file was taken.
  EXPECT_EQ(out.substr(0, out.find(", \"host_path\"")),
            "{" + JsonPair("kind", "header") + ", " + JsonPair("path", home_.Join("Temp\\road.MLF")));
  // Two lists of one title: neither is taken.
  ASSERT_EQ(items.Save(home_.Join("Temp\\road2.MLF").c_str()), kResultOk);
  // A title that fits two lists fails like one that fits none: nothing goes to standard output,
  // and the message names a candidate so that the user can choose by file.
  EXPECT_EQ(Run(RunDump, {"Road Songs"}, &out), kExitFailed);
  EXPECT_EQ(out, "");
  EXPECT_NE(errors_.find("road2.MLF"), std::string::npos) << errors_;
  EXPECT_EQ(Run(RunDump, {"Nothing Here"}, &out), kExitFailed);
  EXPECT_EQ(out, "");
}

TEST_F(ListCommandsTest, CsvFieldsDefaultsHeaderStandardOutputAndUtf8) {
  CMediaItemList items;
  ASSERT_EQ(items.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  // Keeps the item named "c" and removes the others. The loop header has no step because each
  // branch moves on by itself.
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at);) {
    CMediaItem& item = *at;
    if (std::string(item.record.fileName) == "c") {
      ++at;
      CopyText(item.record.title, sizeof item.record.title, "\x89\x4A");  // 雨
    } else {
      // The position moves on before its predecessor is removed; removing the item it stands on
      // would leave it invalid.
      at = std::next(at);
      items.RemoveAt(std::prev(at));
    }
  }
  ASSERT_EQ(items.Save(home_.Join("Temp\\rain.MLF").c_str()), kResultOk);
  // Still the same list in memory, saved a second time under another name, so rain.MLF on disk
  // keeps the title 雨. The new title holds both a comma and quotes, the two things that force
  // quoting.
  CMediaItem& rain = *items.GetHeadPosition();
  CopyText(rain.record.title, sizeof rain.record.title, "say \"hi\", ok");
  ASSERT_EQ(items.Save(home_.Join("Temp\\quote.MLF").c_str()), kResultOk);
  const std::string path = home_.Join("music\\c.mp3");
  const std::string hostPath = HostJoin("music/c.mp3");
  // A text as the RFC 4180 lines hold it.
  const auto InCsv = [](const std::string& text) {
    // Does not double quotes inside the text, which is enough for paths without them.
    return text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"";
  };
  // Two formats are compared byte by byte. The plain one quotes every text, leaves numbers bare
  // and puts a comma after the last field too. With --utf8 there is no comma at the end, and a
  // text is quoted only when needed: say "hi", ok becomes "say ""hi"", ok".
  const struct {
    const char* what;
    CommandArgs args;
    std::string out;
  } cases[] = {
      {"the default fields", {"rain", "-"}, "\"\x89\x4A\",\"Solo\",\"\",1,\"\",\"2001\",0,\"" + path + "\",\r\n"},
      {"names and numbers", {"rain", "-", "--fields", "title,10,track"}, "\"\x89\x4A\",\"" + path + "\",1,\r\n"},
      {"a header",
       {"rain", "-", "--header", "--fields", "title,bitrate"},
       "\"title\",\"bitrate\",\r\n\"\x89\x4A\",128,\r\n"},
      {"UTF-8", {"--utf8", "rain", "-", "--fields", "title"}, "\xE9\x9B\xA8\r\n"},
      // RFC 4180: commas between fields only, a text quoted where it needs
      // it, its quotes doubled; the host path last by default.
      {"UTF-8 quoted where needed",
       {"--utf8", "quote", "-", "--fields", "title,track,artist", "--header"},
       "title,track,artist\r\n\"say \"\"hi\"\", ok\",1,Solo\r\n"},
      {"UTF-8 default fields",
       {"--utf8", "rain", "-"},
       "\xE9\x9B\xA8,Solo,,1,,2001,0," + InCsv(path) + "," + InCsv(hostPath) + "\r\n"},
      {"UTF-8 host path", {"--utf8", "rain", "-", "--fields", "host_path"}, InCsv(hostPath) + "\r\n"},
  };
  std::string out;
  for (const auto& c : cases) {
    EXPECT_EQ(Run(RunCsv, c.args, &out), kExitOk) << c.what << errors_;
    EXPECT_EQ(out, c.out) << c.what;
  }
  // Settings whose fields cannot be used: the default fields, with a word.
  CSystemData settings;
  settings.record.csvFields[0] = 3;
  ASSERT_EQ(settings.Save(), 0);
  // No --fields here, so the command turns to the settings just saved.
  EXPECT_EQ(Run(RunCsv, {"rain", "-"}, &out), kExitOk) << errors_;
  // The same bytes as the first case, and the exit status stays good: settings that cannot be used
  // cost a message, not the export.
  EXPECT_EQ(out, cases[0].out);
  EXPECT_NE(errors_.find("the default fields are used"), std::string::npos) << errors_;
}

TEST_F(ListCommandsTest, CheckAnswersThreeWhenFilesAreMissing) {
  std::string out;
  // Run once with all files in place, so the different status below can only come from the file
  // removed in between.
  EXPECT_EQ(Run(RunCheck, {list_}, &out), kExitOk) << errors_;
  fs::remove(home_.hostPath() + "/music/c.mp3");
  EXPECT_EQ(Run(RunCheck, {list_}, &out), kExitMissing) << errors_;
  // The closing brackets are part of the text searched, so c.mp3 must be the one missing file and
  // the list of changed files must be empty.
  EXPECT_NE(out.find("\"missing\": [{" + JsonPair("path", home_.Join("music\\c.mp3")) + ", " +
                     JsonPair("host_path", HostJoin("music/c.mp3")) + "}], \"changed\": []}"),
            std::string::npos)
      << out;
}

TEST_F(ListCommandsTest, ARecheckSkipsAFileThatNoLongerReadsAndKeepsItsItem) {
  // Overwrites the song with an empty file: it is still there, but nothing can be read from it.
  home_.WriteFile("music\\a.mp3", "");
  std::string out;
  ASSERT_EQ(Run(RunRecheck, {list_, "-q"}, &out), kExitOk) << errors_;
  // The skip is reported even with -q, and the run as a whole still counts as a success.
  EXPECT_NE(errors_.find("a.mp3: skipped, the item keeps what it had"), std::string::npos) << errors_;
  // One hit shows that the item is still in the list with its old title, and that the search does
  // not mind upper and lower case.
  ASSERT_EQ(Run(RunSearch, {"blue sky", "--field", "0"}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 1) << out;
}

TEST_F(ListCommandsTest, CtrlCCancelsARecheckAtTheNextFile) {
  // The job is started directly rather than through Run, so that the interrupt is already waiting
  // when it begins and the result does not depend on timing.
  CMediaList list;
  ASSERT_EQ(list.items.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  // Must come before the raise: without a handler SIGINT would end the whole test program.
  CatchInterrupt();
  // raise returns after the handler has run, so the flag can be tested right away.
  std::raise(SIGINT);
  ASSERT_TRUE(Interrupted());
  JobListener listener("recheck", true);
  platform::Event ended;
  ASSERT_TRUE(StartRecheck(list, &listener, &listener, &ended));
  // The event tells that the job has ended, and the join that its thread has finished. Both come
  // before the result is read, and before the listener and the event, which the job uses, go out
  // of scope.
  ended.Wait(platform::Event::kInfinite);
  JobOf(list).worker.Join();
  EXPECT_EQ(JobOf(list).result, kJobCancelled);
  CatchInterrupt();  // clears the flag for the tests that follow
}

}  // namespace
