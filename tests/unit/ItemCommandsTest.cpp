// velmodex-cli m3u, favourites and play as a user runs them: in a folder of
// their own with the lists of a scan in its TEMP folder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "Commands.h"
#include "base/TextField.h"
#include "catalogue/MediaItemList.h"
#include "platform/Clock.h"
#include "settings/SystemData.h"
#include "support/CommandTest.h"
#include "support/JsonMembers.h"

namespace fs = std::filesystem;

namespace {

// Before each test the music files are written and scanned by the real scan command, so the list
// at list_ is one the program made itself. The tests rely on three items: a (title Blue Sky), b in
// the folder disc (title Night) and c (title Rain, artist solo). A search for "band" finds a and
// b. Tests that need other play data or flags change the stored list, because the commands read it
// from disk.
class ItemCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base's SetUp only leaves that function; the wrapper makes this one
    // stop too.
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    WriteMusic();
    std::string out;
    ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
    // The scan names the list after the scanned folder.
    list_ = home_.Join("Temp\\music.MLF");
  }

  // Sets the play data of the stored list's items, by file name.
  void SetPlays(const std::map<std::string, std::pair<std::uint32_t, std::int64_t>>& plays) {
    // Loads the stored list, changes the items named in the map and saves it again. Items not in
    // the map keep their values.
    CMediaItemList items;
    ASSERT_EQ(items.Load(list_.c_str()), kResultOk);
    for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
      // The file name is a field of fixed size, read within its bounds, and holds no extension:
      // the keys are "a", not "a.mp3".
      const auto found = plays.find(std::string(FieldText(at->record.fileName, sizeof at->record.fileName)));
      if (found == plays.end()) continue;
      at->record.playCount = found->second.first;
      at->record.lastPlayed = found->second.second;
    }
    ASSERT_EQ(items.Save(list_.c_str()), kResultOk);
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  std::string list_;
};

TEST_F(ItemCommandsTest, M3uOfAListOrOfASearch) {
  std::string out;
  // The playlist's relative name is taken from the test's home folder, where ReadFile finds it
  // below; the list itself is given by its host path.
  ASSERT_EQ(Run(RunM3u, {"all.m3u", home_.hostPath() + "/Temp/music.MLF"}, &out), kExitOk) << errors_;
  EXPECT_TRUE(Has(out, "\"lines\": 3")) << out;
  ASSERT_EQ(Run(RunM3u, {"found.m3u", "--search", "blue sky"}, &out), kExitOk) << errors_;
  // Found as a title first, then as an album.
  EXPECT_EQ(home_.ReadFile("found.m3u"),
            home_.Join("music\\a.mp3") + "\r\n" + home_.Join("music\\disc\\b.mp3") + "\r\n");
  // A field can be given by number or by name, and a value after a blank or after an equals sign;
  // both forms must write the same playlist.
  ASSERT_EQ(Run(RunM3u, {"artist.m3u", "--field", "2", "--search", "solo"}, &out), kExitOk) << errors_;
  EXPECT_EQ(home_.ReadFile("artist.m3u"), home_.Join("music\\c.mp3") + "\r\n");
  ASSERT_EQ(Run(RunM3u, {"named.m3u", "--field=artist", "--search=solo"}, &out), kExitOk) << errors_;
  EXPECT_EQ(home_.ReadFile("named.m3u"), home_.Join("music\\c.mp3") + "\r\n");

  // Nothing found: the writer's failure, with the program's message.
  EXPECT_EQ(Run(RunM3u, {"none.m3u", "--search", "nowhere"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, u8"M3Uﾌｧｲﾙの作成に失敗しました。")) << errors_;
  // A failed search must not leave an empty playlist behind.
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/none.m3u"));

  // In order: no source, a list and a search at once, a field without a search, a search without
  // its text, and a field number out of range.
  for (const CommandArgs& wrong : std::vector<CommandArgs>{{"x.m3u"},
                                                           {"x.m3u", "Temp/music.MLF", "--search", "a"},
                                                           {"x.m3u", "Temp/music.MLF", "--field", "1"},
                                                           {"x.m3u", "--search"},
                                                           {"x.m3u", "--search", "a", "--field", "8"}})
    EXPECT_EQ(Run(RunM3u, wrong, &out), kExitUsage) << wrong.back();
}

TEST_F(ItemCommandsTest, FavouritesWithTheSettingsCountOrTheOnesGiven) {
  const std::int64_t now = platform::CurrentUnixTime();
  // The times lie one hour to either side of the 48 hours that "--days 2" covers, so the time the
  // test itself takes cannot move an item across the limit.
  SetPlays({{"a", {3, now - 49 * 3600}}, {"b", {7, now - 47 * 3600}}, {"c", {2, now - 10 * 86400}}});
  std::string out;
  ASSERT_EQ(Run(RunFavourites, {}, &out), kExitOk) << errors_;
  ASSERT_EQ(Lines(out), 3) << "the default count of 10, no window:\n" << out;
  // The most played comes first: Night with 7 plays, Blue Sky with 3, Rain with 2.
  EXPECT_LT(out.find("\"Night\""), out.find("\"Blue Sky\"")) << out;
  EXPECT_LT(out.find("\"Blue Sky\""), out.find("\"Rain\"")) << out;
  const std::string night = out.substr(0, out.find('\n'));
  EXPECT_EQ(JsonValue(night, "play_count"), "7") << night;
  EXPECT_EQ(JsonValue(night, "last_played_raw"), std::to_string(now - 47 * 3600)) << night;

  ASSERT_EQ(Run(RunFavourites, {"--days", "2"}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 1) << out;
  EXPECT_TRUE(Has(out, "\"Night\"")) << out;
  // A week takes in the plays 47 and 49 hours ago but not the one ten days back.
  ASSERT_EQ(Run(RunFavourites, {"--weeks", "1", "--count", "2"}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 2) << out;
  ASSERT_EQ(Run(RunFavourites, {"--weeks=1", "--count=2"}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 2) << out;
  // A count of 0 is valid and prints nothing, while -1 is refused as usage further down.
  ASSERT_EQ(Run(RunFavourites, {"--count", "0"}, &out), kExitOk) << errors_;
  EXPECT_EQ(out, "");

  // The settings' own count and window.
  CSystemData settings;
  // Three days let Night and Blue Sky through, and the count of 1 keeps only Night. With no
  // options on the command line, both limits must come from the saved settings.
  settings.record.favouritesCount = 1;
  settings.record.favouritesTimeCondition = 1;
  settings.record.favouritesDays = 3;
  ASSERT_EQ(settings.Save(), 0);
  ASSERT_EQ(Run(RunFavourites, {}, &out), kExitOk) << errors_;
  EXPECT_EQ(Lines(out), 1) << out;
  EXPECT_TRUE(Has(out, "\"Night\"")) << out;

  // A window of 0 days, one too large, two windows at once, a negative count, a count without a
  // value in both forms, and a stray argument.
  for (const CommandArgs& wrong : std::vector<CommandArgs>{{"--days", "0"},
                                                           {"--months", "1000"},
                                                           {"--days", "1", "--weeks", "1"},
                                                           {"--count", "-1"},
                                                           {"--count"},
                                                           {"--count="},
                                                           {"extra"}})
    EXPECT_EQ(Run(RunFavourites, wrong, &out), kExitUsage) << wrong.front();
}

// dump, search, favourites and inspect give one item the one record: the
// same keys in the same order, the same values for what the file says.
TEST_F(ItemCommandsTest, EveryCommandGivesAnItemTheSameRecord) {
  SetPlays({{"a", {3, 1777636800}}});
  std::string dump, search, favourites, inspect;
  ASSERT_EQ(Run(RunDump, {"music"}, &dump), kExitOk) << errors_;
  ASSERT_EQ(Run(RunSearch, {"Blue Sky", "--field", "title"}, &search), kExitOk) << errors_;
  // Only item a has plays, and the count of 1 makes sure that a single line comes back.
  ASSERT_EQ(Run(RunFavourites, {"--count", "1"}, &favourites), kExitOk) << errors_;
  ASSERT_EQ(Run(RunInspect, {HostJoin("music/a.mp3")}, &inspect), kExitOk) << errors_;

  // Dump's first line is its header, marked as such; every other is an item.
  std::vector<std::string> dumpLines;
  // Each step lands just behind a newline. This needs the output to end with one: without it, find
  // gives npos, and npos + 1 is 0, the start again.
  for (std::size_t at = 0; at < dump.size(); at = dump.find('\n', at) + 1)
    dumpLines.push_back(dump.substr(at, dump.find('\n', at) - at));
  ASSERT_EQ(dumpLines.size(), 4u) << dump;
  EXPECT_EQ(JsonValue(dumpLines[0], "kind"), "\"header\"") << dumpLines[0];
  std::string dumped;
  for (std::size_t i = 1; i < dumpLines.size(); ++i) {
    EXPECT_EQ(JsonValue(dumpLines[i], "kind"), "\"item\"") << dumpLines[i];
    // Picked by title, so the test does not depend on the order of the items in the dump.
    if (JsonValue(dumpLines[i], "title") == "\"Blue Sky\"") dumped = dumpLines[i];
  }
  ASSERT_FALSE(dumped.empty()) << dump;
  ASSERT_EQ(Lines(search), 1) << search;
  ASSERT_EQ(Lines(favourites), 1) << favourites;
  // The last character, the newline, is cut off so that a bare JSON object is left.
  const std::string stored[] = {dumped, search.substr(0, search.size() - 1),
                                favourites.substr(0, favourites.size() - 1)};
  const std::string read = inspect.substr(0, inspect.size() - 1);

  const std::vector<std::string> keys = JsonKeys(dumped);
  ASSERT_EQ(keys.size(), 27u) << dumped;
  // The three commands that read the stored list must agree in every value, not only in the keys.
  for (const std::string& line : stored) EXPECT_EQ(JsonMembers(line), JsonMembers(dumped)) << line;
  EXPECT_EQ(JsonKeys(read), keys) << read;
  // Inspect reads the file itself, so only values that come from the file can be the same; list
  // and play data exist in the stored list alone.
  for (const char* key : {"kind", "path", "host_path", "title", "artist", "album", "mpeg", "format", "file_name",
                          "folder_name", "last_write", "last_write_raw"})
    EXPECT_EQ(JsonValue(read, key), JsonValue(dumped, key)) << key;

  EXPECT_EQ(JsonValue(dumped, "list"), "\"music\"") << dumped;
  EXPECT_EQ(JsonValue(dumped, "host_path"), "\"" + InJson(HostJoin("music/a.mp3")) + "\"") << dumped;
  EXPECT_EQ(JsonValue(dumped, "last_played"), "\"2026-05-01T12:00:00Z\"") << dumped;
  EXPECT_EQ(JsonValue(dumped, "last_played_raw"), "1777636800") << dumped;
  EXPECT_EQ(JsonValue(dumped, "read"), "null") << dumped;
  EXPECT_EQ(JsonValue(read, "list"), "null") << read;
  EXPECT_EQ(JsonValue(read, "last_played"), "null") << read;
  // The file's time (written just now) as ISO 8601 in UTC, and in file time units.
  const std::string written = JsonValue(dumped, "last_write");
  // 20 characters of time and the two quotes around them.
  ASSERT_EQ(written.size(), 22u) << dumped;
  for (std::size_t i = 1; i < 21; ++i) {
    // A 0 in the pattern stands for a digit of any value; every other character must be the same.
    // The loop runs from 1 to 20 and so leaves out the quotes.
    const char c = "\"0000-00-00T00:00:00Z\""[i];
    EXPECT_TRUE(c == '0' ? std::isdigit(static_cast<unsigned char>(written[i])) != 0 : written[i] == c) << written;
  }
  const long long units = std::stoll(JsonValue(dumped, "last_write_raw"));
  // File times count units of 100 nanoseconds, 10000000 to the second, from an earlier start than
  // Unix time. Ten minutes of difference are allowed, as the file was written during this test.
  const long long seconds = (units - static_cast<long long>(platform::kFileTimeUnixEpoch)) / 10000000;
  EXPECT_LT(std::llabs(seconds - platform::CurrentUnixTime()), 600) << units;
}

TEST_F(ItemCommandsTest, APlayThatReachedNoPlayerCountsNothing) {
  CSystemData settings;
  settings.record.playerWord = 2;  // another program with the M3U file
  CopyText(settings.record.otherPlayerM3uPath, 260, home_.Join("no-player.exe"));
  ASSERT_EQ(settings.Save(), 0);
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  std::string out;
  // A search, a whole list and a list with --add: whichever way the items are chosen, a player
  // that did not start must leave the play counts alone.
  for (const CommandArgs& args : {CommandArgs{"--search", "band"}, CommandArgs{list}, CommandArgs{list, "--add"}}) {
    EXPECT_EQ(Run(RunPlay, args, &out), kExitFailed) << args.back();
    EXPECT_TRUE(Has(errors_, u8"ﾌﾟﾚｰﾔの起動に失敗しました。")) << errors_;
    CMediaItemList items;
    // Loaded anew on each round, because the count that matters is the one stored on disk.
    ASSERT_EQ(items.Load(list_.c_str()), kResultOk);
    for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at)
      EXPECT_EQ(at->record.playCount, 0u) << args.back() << " " << at->record.fileName;
  }
  ASSERT_EQ(Run(RunFavourites, {}, &out), kExitOk) << errors_;
  // Items that were never played are no favourites, even when the count leaves room for them.
  EXPECT_EQ(out, "");
}

TEST_F(ItemCommandsTest, PlayFailuresShowTheProgramsMessage) {
  CSystemData settings;
  settings.record.playerWord = 2;  // another program with the M3U file, none configured
  ASSERT_EQ(settings.Save(), 0);
  std::string out;
  // With no program configured the message is another than for a program that fails to start.
  EXPECT_EQ(Run(RunPlay, {"--search", "band"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, u8"再生に失敗しました。")) << errors_;
  EXPECT_EQ(out, "");

  // Only missing items found: nothing to play.
  fs::remove(home_.hostPath() + "/music/c.mp3");
  CMediaItemList items;
  ASSERT_EQ(items.Load(list_.c_str()), kResultOk);
  // The first argument holds the flags to set, the second those to clear. Every item is marked
  // missing here, not only the one whose file was removed.
  items.SetItemFlags(ItemFlag::kMissing, 0);
  ASSERT_EQ(items.Save(list_.c_str()), kResultOk);
  EXPECT_EQ(Run(RunPlay, {"--search", "solo"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, u8"再生するｱｲﾃﾑがありません。")) << errors_;

  // A program that is not there.
  CopyText(settings.record.otherPlayerM3uPath, 260, home_.Join("no-player.exe"));
  ASSERT_EQ(settings.Save(), 0);
  // The configured program does not exist either, but the check for playable items comes first and
  // its message is the one shown.
  EXPECT_EQ(Run(RunPlay, {home_.hostPath() + "/Temp/music.MLF", "--add"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, u8"再生するｱｲﾃﾑがありません。")) << "every item is missing now:\n" << errors_;
  // Clears the mark again, so that the same command gets past the items and fails at the player.
  items.SetItemFlags(0, ItemFlag::kMissing);
  ASSERT_EQ(items.Save(list_.c_str()), kResultOk);
  EXPECT_EQ(Run(RunPlay, {home_.hostPath() + "/Temp/music.MLF", "--add"}, &out), kExitFailed);
  EXPECT_TRUE(Has(errors_, u8"ﾌﾟﾚｰﾔの起動に失敗しました。")) << errors_;

  // No source, two lists, and --replace together with a search are refused as usage.
  EXPECT_EQ(Run(RunPlay, {}, &out), kExitUsage);
  EXPECT_EQ(Run(RunPlay, {"a.MLF", "b.MLF"}, &out), kExitUsage);
  EXPECT_EQ(Run(RunPlay, {"--search", "x", "--replace"}, &out), kExitUsage);
}

TEST_F(ItemCommandsTest, PlayRefusesAPlayerTheHostCannotStart) {
  // Written as an ordinary file without the right to execute, which is what the third case needs
  // on hosts other than Windows.
  home_.WriteFile("player.exe", "MZ");
  CSystemData settings;
  settings.record.playerWord = 2;  // another program with the M3U file
  struct Case {
    std::string program, cause;
  };
  std::vector<Case> cases = {{"music", "a folder"}, {"none.exe", "no such file"}};
#ifndef _WIN32
  cases.push_back({"player.exe", "not executable"});
#endif
  std::string out;
  for (const Case& c : cases) {
    CopyText(settings.record.otherPlayerM3uPath, 260, home_.Join(c.program));
    ASSERT_EQ(settings.Save(), 0);
    EXPECT_EQ(Run(RunPlay, {"--search", "band"}, &out), kExitFailed) << c.program;
    // The whole error output is compared: one line with the command, the program's host path, the
    // message and the cause.
    EXPECT_EQ(errors_,
              "velmodex-cli play: " + HostJoin(c.program) + u8": ﾌﾟﾚｰﾔの起動に失敗しました。 (" + c.cause + ")\n");
    EXPECT_EQ(out, "");
  }
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/Temp_m3u.m3u")) << "refused before the playlist";
  CMediaItemList items;
  ASSERT_EQ(items.Load(list_.c_str()), kResultOk);
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) EXPECT_EQ(at->record.playCount, 0u);
}

TEST_F(ItemCommandsTest, PlayWithHostPathsHandsTheHostsPlaylistOver) {
  std::string out;
#ifdef _WIN32
  EXPECT_EQ(Run(RunPlay, {"--search", "band", "--host-paths"}, &out), kExitUsage)
      << "the host's paths are the program's";
#else
  // A player that starts and ends at once with success, so the play counts as one that reached its
  // player.
  home_.WriteFile("player", "#!/bin/sh\nexit 0\n");
  // A written file may not be executed by default; add keeps the rights it already has.
  fs::permissions(home_.hostPath() + "/player", fs::perms::owner_exec, fs::perm_options::add);
  CSystemData settings;
  settings.record.playerWord = 2;  // another program with the M3U file
  CopyText(settings.record.otherPlayerM3uPath, 260, home_.Join("player"));
  ASSERT_EQ(settings.Save(), 0);
  ASSERT_EQ(Run(RunPlay, {"--search", "band", "--host-paths"}, &out), kExitOk) << errors_;
  // With --host-paths the playlist is an m3u8 file with the host's own paths and plain line feeds,
  // and the usual m3u file is not written beside it.
  EXPECT_EQ(home_.ReadFile("Temp\\Temp_m3u.m3u8"),
            home_.hostPath() + "/music/disc/b.mp3\n" + home_.hostPath() + "/music/a.mp3\n");
  EXPECT_FALSE(fs::exists(home_.hostPath() + "/Temp/Temp_m3u.m3u"));
  CMediaItemList items;
  ASSERT_EQ(items.Load(list_.c_str()), kResultOk);
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
    const std::string name(FieldText(at->record.fileName, sizeof at->record.fileName));
    // The search found a and b, so each gains one play; c was not handed over and stays at 0.
    EXPECT_EQ(at->record.playCount, name == "c" ? 0u : 1u) << name;
  }
#endif
}

}  // namespace
