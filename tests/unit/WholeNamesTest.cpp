// Files of any name and tags of any script: catalogued whole, nothing
// passed over for its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "base/Result.h"
#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/FileCheck.h"
#include "engine/Recheck.h"
#include "platform/CodePage.h"
#include "support/CommandTest.h"
#include "support/ScriptedListener.h"
#include "support/WholeNameFixtures.h"

namespace fs = std::filesystem;

namespace {

// Shares one list between a test and its jobs, and inherits the temporary home folder and the
// command runner. Engine tests work on list_ directly, while the tool's tests go through Run and
// leave list_ alone.
class WholeNamesTest : public CommandTest {
 protected:
  Result Scan(const std::string& folder) {
    // The job runs on a worker, so the result is read only after Join. A job that does not start
    // is reported here, but the function still goes on to join and answer.
    EXPECT_TRUE(StartCreation(list_, folder, nullptr, nullptr));
    JobOf(list_).worker.Join();
    return JobOf(list_).result;
  }
  // Title -> the item, of every item of the list.
  std::map<std::string, const CMediaItem*> ByTitle() {
    // Items sharing a title fall together, the last one winning, so a test that compares the size
    // with the number of songs also proves the titles distinct. The pointers lead into list_ and
    // are only good while its items stay in place.
    std::map<std::string, const CMediaItem*> out;
    for (ItemPosition at = list_.items.GetHeadPosition(); !list_.items.IsEnd(at);) {
      const CMediaItem& item = list_.items.GetNext(at);
      out[item.WholeText(WholeField::kTitle)] = &item;
    }
    return out;
  }
  CMediaList list_;
};

TEST_F(WholeNamesTest, TheSevenSongsGiveSevenItemsWithTheirWholeNamesAndTitles) {
  const std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  wholenames::Write(home_.hostPath() + "/seven", songs);
  ASSERT_EQ(Scan(home_.Join("seven")), kResultOk);
  const auto items = ByTitle();
  ASSERT_EQ(items.size(), songs.size());
  // Join answers code page 932 text while whole texts are UTF-8, so the folder is converted before
  // the two are compared.
  const std::string folder = platform::Cp932ToUtf8(home_.Join("seven"));
  for (const wholenames::Song& song : songs) {
    ASSERT_EQ(items.count(song.title), 1u) << song.title;
    const CMediaItem& item = *items.at(song.title);
    EXPECT_EQ(item.WholeText(WholeField::kArtist), song.artist);
    EXPECT_EQ(item.WholeText(WholeField::kFullPath), folder + "\\" + song.file);
    // The stored file name has no extension, so the four characters of ".mp3" are taken off.
    EXPECT_EQ(item.WholeText(WholeField::kFileName), song.file.substr(0, song.file.size() - 4));
    EXPECT_EQ(item.WholeText(WholeField::kFolderName), "seven");
    // The record holds code page 932 text: the exact one where it fits.
    const bool fits = platform::Utf8FitsCp932(song.file);
    // A whole path is kept beside the record only when the record cannot hold it exactly. The
    // folder itself fits here, so the file name alone decides.
    EXPECT_EQ(item.HasWholeText(WholeField::kFullPath), !fits) << song.file;
    // Even a fallback path must be proper code page 932 text: turned into UTF-8, it has to fit the
    // code page again.
    EXPECT_TRUE(platform::Utf8FitsCp932(platform::Cp932ToUtf8(FieldText(item.record.fullPath, 260))));
    // The presence check finds each file by its whole path.
    EXPECT_EQ(CheckFileTime(item), kResultOk) << song.file;
  }
  const CMediaItem& japanese = *items.at(u8"光");
  EXPECT_TRUE(japanese.wholeTexts.empty()) << "a name and tags that fit keep nothing beside the record";
}

TEST_F(WholeNamesTest, EachFileReadIsReportedByItsWholePath) {
  const std::vector<wholenames::Song> songs = wholenames::SevenSongs();
  wholenames::Write(home_.hostPath() + "/seven", songs);
  ScriptedListener progress;
  EXPECT_TRUE(StartCreation(list_, home_.Join("seven"), &progress, nullptr));
  JobOf(list_).worker.Join();
  ASSERT_EQ(JobOf(list_).result, kResultOk);
  const std::vector<ScriptedListener::Seen> reads = progress.Of(EngineEvent::kFileRead);
  // The count and the set comparison below work together: equal sizes and equal sets mean that
  // each file is reported exactly once. The order of the reports is left open.
  ASSERT_EQ(reads.size(), songs.size());
  const std::string folder = platform::Cp932ToUtf8(home_.Join("seven"));
  std::set<std::string> reported, expected;
  for (const ScriptedListener::Seen& read : reads) {
    reported.insert(read.wholeText);
    // The text sent with the event and the item sent with it must name the same file.
    EXPECT_EQ(read.wholeText, read.item.WholeText(WholeField::kFullPath));
  }
  for (const wholenames::Song& song : songs) expected.insert(folder + "\\" + song.file);
  EXPECT_EQ(reported, expected);
}

TEST_F(WholeNamesTest, EveryScriptIsCataloguedAndARecheckKeepsThemAll) {
  const std::vector<wholenames::Song> songs = wholenames::MoreScripts();
  wholenames::Write(home_.hostPath() + "/more", songs);
  ASSERT_EQ(Scan(home_.Join("more")), kResultOk);
  auto items = ByTitle();
  ASSERT_EQ(items.size(), songs.size());
  const std::string folder = platform::Cp932ToUtf8(home_.Join("more"));
  for (const wholenames::Song& song : songs) {
    ASSERT_EQ(items.count(song.title), 1u) << song.title;
    std::string path = song.file;
    // The fixtures write '/' between folder and file, but catalogued paths use '\\'. The folder
    // name expected below is the part before the first '/'.
    std::replace(path.begin(), path.end(), '/', '\\');
    EXPECT_EQ(items.at(song.title)->WholeText(WholeField::kFullPath), folder + "\\" + path);
    EXPECT_EQ(items.at(song.title)->WholeText(WholeField::kFolderName), song.file.substr(0, song.file.find('/')));
  }
  // A recheck finds every file unchanged: none removed, none read as new.
  ASSERT_TRUE(StartRecheck(list_, nullptr, nullptr, nullptr));
  JobOf(list_).worker.Join();
  ASSERT_EQ(JobOf(list_).result, kResultOk);
  // Two counts are needed. ByTitle merges equal titles and would hide a file added twice, which
  // GetCount shows.
  EXPECT_EQ(ByTitle().size(), songs.size());
  EXPECT_EQ(list_.items.GetCount(), songs.size());
}

TEST_F(WholeNamesTest, TheToolPrintsTheWholeNamesAndTitles) {
  wholenames::Write(home_.hostPath() + "/seven", wholenames::SevenSongs());
  std::string out;
  ASSERT_EQ(Run(RunScan, {HostJoin("seven")}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 7"), std::string::npos) << out;
  EXPECT_EQ(out.find("skipped\": 1"), std::string::npos) << out;
  // The scan stores its list in Temp under the name of the scanned folder, and the dump reads that
  // stored file, so the names have to survive saving and loading as well.
  ASSERT_EQ(Run(RunDump, {HostJoin("Temp/seven.MLF")}, &out), kExitOk) << errors_;
  const char* const wanted[] = {u8"\"title\": \"Hoppípolla\"", u8"\"artist\": \"아이유\"", u8"Björk - Jóga.mp3\"",
                                u8"\"file_name\": \"Café del Mar - Sunset\""};
  for (const char* text : wanted) EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  // The host's name of the file names it.
  const std::string host = u8"\"host_path\": \"" + HostJoin(u8"seven/Beyoncé - Halo.mp3");
  EXPECT_NE(out.find(InJson(host)), std::string::npos) << out;
}

// Both helpers print the part looked for and the full text on failure, and let the test go on.
void ExpectIn(const std::string& text, const std::string& part) {
  EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}
void ExpectNotIn(const std::string& text, const std::string& part) {
  EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(WholeNamesTest, AFolderOfAnyNameIsScannedByItsWholePathAndItsListIsFoundByEveryWholeName) {
  // The folder's own name lacks code page 932; the songs keep theirs.
  const std::string folder = u8"Sigur Rós";
  wholenames::Write(home_.hostPath() + "/" + folder, wholenames::SevenSongs());
  std::string out;
  ASSERT_EQ(Run(RunScan, {HostJoin(folder)}, &out), kExitOk) << errors_;
  EXPECT_NE(out.find("\"items\": 7"), std::string::npos) << out;
  ExpectIn(out, u8"\"title\": \"Sigur Rós\"");
  // Holds the path as it stands in JSON output, with its backslashes doubled, so it can be joined
  // straight into the texts expected below.
  const std::string wholeFolder = InJson(platform::Cp932ToUtf8(home_.Join("")) + folder);
  EXPECT_NE(out.find("\"folder\": \"" + wholeFolder + "\""), std::string::npos) << out;
  // Scanned again, the folder is known by its whole path.
  EXPECT_EQ(Run(RunScan, {HostJoin(folder)}, &out), kExitFailed);
  EXPECT_NE(errors_.find("already catalogued"), std::string::npos) << errors_;

  // Found by its whole title; every item's path lies below the whole folder.
  ASSERT_EQ(Run(RunDump, {folder}, &out), kExitOk) << errors_;
  ExpectIn(out, u8"\"header\": {\"title\": \"Sigur Rós\", \"comment\": \"\", ");
  ExpectIn(out, "\"search_folder\": \"" + wholeFolder + "\"");
  // One header line and seven item lines.
  EXPECT_EQ(Lines(out), 8) << out;
  const std::string itemStart = u8"{\"kind\": \"item\", \"list\": \"Sigur Rós\", ";
  // Starts behind the header line and steps from line to line. The output ends with a newline, so
  // the last step lands on out.size() and ends the loop.
  for (std::size_t at = out.find('\n') + 1; at < out.size(); at = out.find('\n', at) + 1)
    EXPECT_EQ(out.compare(at, itemStart.size(), itemStart), 0) << out.substr(at, out.find('\n', at) - at);
  ExpectIn(out, u8"\"title\": \"Hoppípolla\"");
  ExpectIn(out, "\"path\": \"" + wholeFolder + InJson(u8"\\Beyoncé - Halo.mp3") + "\"");
  ExpectIn(out, u8"\"folder_name\": \"Sigur Rós\"");

  // The same list under a TEMP file name code page 932 lacks: by that name,
  // and by its host path.
  std::filesystem::path stored;
  // Keeps the last entry met, so the list just stored has to be the only entry in Temp.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(home_.hostPath() + "/Temp")))
    stored = entry.path();
  // Copied and then removed, so the list can be found under the new name alone and not by its
  // earlier file name.
  std::filesystem::copy_file(stored, std::filesystem::u8path(home_.hostPath() + u8"/Temp/Björk.MLF"));
  std::filesystem::remove(stored);
  // The name without its extension, with it, and the full host path must all lead to the same
  // list.
  for (const std::string& word : {std::string(u8"Björk"), std::string(u8"Björk.MLF"), HostJoin(u8"Temp/Björk.MLF")}) {
    ASSERT_EQ(Run(RunDump, {word}, &out), kExitOk) << word << "\n" << errors_;
    ExpectIn(out, u8"\"title\": \"Jóga\"");
  }
  // A recheck walks from the whole folder and finds every file as it was.
  ASSERT_EQ(Run(RunRecheck, {folder}, &out), kExitOk) << errors_;
  // Equal numbers before and after show that the recheck neither lost files nor added any under
  // another spelling of the folder.
  ExpectIn(out, "\"items_before\": 7, \"items\": 7,");
  ASSERT_EQ(Run(RunDump, {folder}, &out), kExitOk) << errors_;
  ExpectIn(out, u8"\"title\": \"Jóga\"");
  ExpectIn(out, "\"path\": \"" + wholeFolder + InJson(u8"\\Beyoncé - Halo.mp3") + "\"");
}

// The same seven songs go out in four forms. UTF-8 CSV and host playlists carry whole names, while
// the plain CSV and M3U carry what code page 932 can hold.
TEST_F(WholeNamesTest, CsvInUtf8AndHostPlaylistsCarryTheWholeNamesTheProgramsFormatsTheFallbacks) {
  wholenames::Write(home_.hostPath() + "/seven", wholenames::SevenSongs());
  std::string out;
  ASSERT_EQ(Run(RunScan, {HostJoin("seven")}, &out), kExitOk) << errors_;
  ASSERT_EQ(Run(RunCsv, {"seven", "-", "--utf8", "--fields", "title,path"}, &out), kExitOk) << errors_;
  // In the UTF-8 form a title without special characters stands bare before its comma. The code
  // page 932 form below puts quotes around it.
  ExpectIn(out, u8"Hoppípolla,");
  ExpectNotIn(out, u8"\"Hoppípolla\"");
  // The path is the last field asked for, so the line end follows it directly.
  ExpectIn(out, u8"\\아이유 - 좋은 날.mp3\r\n");
  // The program's CSV: code page 932, each text as the record holds it.
  ASSERT_EQ(Run(RunCsv, {"seven", "-", "--fields", "title"}, &out), kExitOk) << errors_;
  // Seven songs give seven lines, so there is no heading line.
  EXPECT_EQ(Lines(out), 7);
  ExpectNotIn(out, u8"Hoppípolla");
  EXPECT_NE(out.find("\"\x8C\xF5\","), std::string::npos) << "a title that fits is as it was";  // 光

#ifndef _WIN32
  ASSERT_EQ(Run(RunM3u, {"host.m3u8", "seven", "--host-paths"}, &out), kExitOk) << errors_;
  const std::string host = home_.ReadFile("host.m3u8");
  EXPECT_EQ(Lines(host), 7) << host;
  ExpectIn(host, HostJoin(u8"seven/Björk - Jóga.mp3") + "\n");
#endif
  // The program's M3U: each path as code page 932 names the file.
  ASSERT_EQ(Run(RunM3u, {"plain.m3u", "seven"}, &out), kExitOk) << errors_;
  const std::string plain = home_.ReadFile("plain.m3u");
  EXPECT_EQ(Lines(plain), 7) << plain;
  std::size_t start = 0;
  // Each line ends in CR LF, and adding 2 steps over both. A path may hold a fallback name, so
  // asking FileExists shows that the written form still leads to the real file.
  for (std::size_t end; (end = plain.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = plain.substr(start, end - start);
    EXPECT_TRUE(platform::FileExists(line.c_str())) << line;
  }
}

TEST_F(WholeNamesTest, TheToolSearchesForAnyText) {
  wholenames::Write(home_.hostPath() + "/seven", wholenames::SevenSongs());
  std::string out;
  ASSERT_EQ(Run(RunScan, {HostJoin("seven")}, &out), kExitOk) << errors_;
  const struct {
    std::string text;
    std::string title;  // of the one item found
  } cases[] = {
      {"bjork", u8"\"title\": \"Jóga\""},           {"cafe", u8"\"title\": \"Café del Mar\""},
      {"sigur ros", u8"\"title\": \"Hoppípolla\""}, {u8"아이유", u8"\"title\": \"좋은 날\""},
      {u8"宇多田", u8"\"title\": \"光\""},          {u8"MOTÖRHEAD", u8"\"title\": \"Ace of Spades\""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(RunSearch, {c.text}, &out), kExitOk) << errors_;
    // The search prints one line for each item found, so one newline means one match.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.text << "\n" << out;
    EXPECT_NE(out.find(c.title), std::string::npos) << c.text << "\n" << out;
  }
  // An emoji no item holds finds nothing, where its '?' form found every
  // fallback.
  const CommandArgs emoji{u8"🎵"};
  // Finding nothing is still a success for the tool, with empty output and the normal exit code.
  ASSERT_EQ(Run(RunSearch, emoji, &out), kExitOk) << errors_;
  EXPECT_EQ(out, "");
}

}  // namespace
