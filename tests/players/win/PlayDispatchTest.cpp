#include "player/PlayDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "platform/CodePage.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/WholePath.h"
#include "platform/win/WinText.h"
#include "support/RecordingMessages.h"
#include "support/TempFolder.h"
#include "win/PlayerDoubles.h"

namespace {

// Entries with their paths (and whole paths where code page 932 lacks
// one); the M3U file lists the playable ones.
class ListCatalogue : public IPlayCatalogue {
 public:
  // An entry past the end throws from at(), so a wrong index fails the test instead of reading
  // stray memory.
  std::string ResolvedPath(std::size_t entry) override { return paths.at(entry); }
  // An empty string means the code page 932 path says it all; AddItem leaves one for a plain path.
  platform::WholePath ResolvedWholePath(std::size_t entry) override { return {wholes.at(entry)}; }
  void MarkListModified(std::size_t entry) override { marked.push_back(entry); }
  // One whole path among plain ones is enough; an empty list gives false.
  bool HasWholePaths() override {
    for (const std::string& whole : wholes)
      if (!whole.empty()) return true;
    return false;
  }
  // The first line shows which form was asked for. In the whole form an entry without a whole path
  // still goes in by its plain one, which must then be ASCII to be valid UTF-8, as "C:\a.mp3" is.
  Result WriteM3u(const char* path, bool whole) override {
    std::string text = whole ? "#UTF-8\r\n" : "#EXTM3U\r\n";
    // Items, paths and wholes are read by the same index, so they must have equal lengths and
    // items must be set.
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (items->at(i)->IsValid()) text += (whole && !wholes[i].empty() ? wholes[i] : paths[i]) + "\r\n";
    platform::File file;
    if (file.Open(path, platform::File::kCreate) != 0 || file.Write(text.data(), text.size()) != 0)
      return ResultCode(0x80010D00);
    return 0;
  }
  std::vector<std::string> paths;
  std::vector<std::string> wholes;
  std::vector<std::size_t> marked;
  // Borrowed from the fixture and null until set; a catalogue assigned afresh loses it and must be
  // given it again.
  const std::vector<CMediaItem*>* items = nullptr;
};

// A file made in folder (code page 932) under a name code page 932 lacks;
// its whole path (UTF-8).
std::string MakeWholeFile(const std::string& folder, const std::string& utf8Name) {
  const std::string whole = platform::Cp932ToUtf8(folder) + "\\" + utf8Name;
  // The wide call keeps the characters a narrow name would lose. The file is opened unshared, so
  // it must be closed before another open of it can succeed.
  const HANDLE file =
      CreateFileW(platform::win::WideOfWhole({whole}).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded and the
  // path is returned all the same.
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << whole;
  CloseHandle(file);
  return whole;
}

// OPEN_EXISTING creates nothing, so true means the name really leads to a file on the disk.
bool OpensByName(const std::string& cp932Path) {
  const HANDLE file = CreateFileW(platform::win::Wide(cp932Path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Holds one list in step: AddItem grows items, pointers, catalogue.paths and catalogue.wholes by
// one entry together. Adding to one of them alone would pair items with the wrong paths.
class PlayDispatchUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDoubleEnvironment("VEL_PLAYER_LOG", log);
    // The address is kept, not a copy, so items added later in the test are seen too.
    catalogue.items = &pointers;
  }
  // Players started by the dispatch have no PlayerDouble to end them, so they are closed by window
  // class; one left open would be taken for a running player by the next test. The delay and show
  // settings are emptied for the same reason.
  void TearDown() override {
    CloseAllOfClass(L"Winamp v1.x");
    CloseAllOfClass(L"SCMPX");
    SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "");
    SetDoubleEnvironment("VEL_PLAYER_SHOW", "");
  }

  // An item of a whole path: its code page 932 path is the fallback the
  // catalogue keeps.
  void AddWholeItem(const std::string& whole) {
    // AddItem comes first because it appends the empty whole entry that the next line fills.
    AddItem(platform::PathFallbackCp932(whole));
    catalogue.wholes.back() = whole;
  }

  void AddItem(const std::string& path, bool playable = true) {
    auto item = std::make_unique<CMediaItem>();
    item->record.flags = playable ? 0 : 0x80000000;
    catalogue.wholes.emplace_back();
    catalogue.paths.push_back(path);
    // Taken before the move below. The item itself stays where it is on the heap, so the pointer
    // holds while the vectors grow.
    pointers.push_back(item.get());
    items.push_back(std::move(item));
  }

  // Makes a new dispatch for each call, so nothing is carried over inside it. A test passes sleep
  // to count or shorten the waits for a player's window.
  PlayResult Play(bool replace, CPlayDispatch::SleepFunction sleep = nullptr) {
    CPlayDispatch dispatch(settings, catalogue, platform::WindowMessaging(), platform::ShellOpen, std::move(sleep));
    return dispatch.Play(pointers, replace);
  }

  // The paths taken by their code page 932 names, in hex and in log order. The blank in the prefix
  // keeps out "addedw" lines.
  std::vector<std::string> Added() {
    std::vector<std::string> added;
    for (const std::string& line : ReadLog(log))
      if (line.rfind("added ", 0) == 0) added.push_back(line.substr(6));
    return added;
  }
  // The files the Winamp double took by their whole names.
  std::vector<std::string> AddedWhole() {
    // What follows the hex name stays in the result, such as " opens" for a file the double could
    // open.
    std::vector<std::string> added;
    for (const std::string& line : ReadLog(log))
      if (line.rfind("addedw ", 0) == 0) added.push_back(line.substr(7));
    return added;
  }

  TempFolder temp;
  // Initialised from temp, so it must stay declared after it.
  std::string log = temp.Join("player.log");
  CSystemData settings;
  ListCatalogue catalogue;
  // Owns the items; pointers holds the same ones in the same order, as Play takes them.
  std::vector<std::unique_ptr<CMediaItem>> items;
  std::vector<CMediaItem*> pointers;
};

TEST_F(PlayDispatchUnderWine, WinampIsStartedAndFedOnceItsWindowAppears) {
  settings.record.playerWord = PlayerWord::kKindWinamp;
  CopyText(settings.record.winampPath, 260, BesideTests("winamp_double.exe"));
  SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "1200");
  AddItem("C:\\\x89\xb9\x8a\x79\\\x95\x5C.mp3");
  AddItem("C:\\gone.mp3", false);
  AddItem("C:\\b.mp3");
  int sleeps = 0;
  // The counter also sleeps for real, as the double needs the time to pass before its window
  // appears.
  EXPECT_EQ(Play(true, [&](int ms) { ++sleeps, Sleep(ms); }), kResultOk);
  EXPECT_GE(sleeps, 2) << "the window came after about 1.2 s";
  // Twenty waits is where the dispatch gives up, as the test of a Winamp that never appears shows.
  EXPECT_LT(sleeps, 20);
  EXPECT_EQ(Added(), (std::vector<std::string>{Hex(catalogue.paths[0]), Hex("C:\\b.mp3")}));
  const std::vector<std::string> messages = ProtocolMessages(log);
  // Stop, clear, one message for each of the two playable files, and play: 2 + 2 + 1 = 5.
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], "msg 0111 w=9C6F l=0");
  EXPECT_EQ(messages[1], "msg 0400 w=0 l=65");
  EXPECT_EQ(messages[4], "msg 0111 w=9C6D l=0");
  EXPECT_EQ(items[0]->record.playCount, 1u);
  EXPECT_EQ(items[1]->record.playCount, 0u) << "the missing file never reached the player";
  EXPECT_EQ(items[2]->record.playCount, 1u);
}

TEST_F(PlayDispatchUnderWine, AddingToARunningWinampAndBringingItForward) {
  settings.record.playerWord = PlayerWord::kKindWinamp | PlayerWord::kBringWinampForward;
  PlayerDouble winamp("winamp_double.exe", log, {"VEL_PLAYER_SHOW=minimised"});
  ASSERT_TRUE(winamp.WaitForWindow(L"Winamp v1.x"));
  ASSERT_TRUE(IsIconic(winamp.window()));
  AddItem("C:\\a.mp3");
  EXPECT_EQ(Play(false), kResultOk);
  ASSERT_TRUE(WaitForLine(log, "msg 0112 w=F120 l=0"));  // restored
  std::vector<std::string> messages = ProtocolMessages(log);
  // The size counts the closing zero: 8 characters and 1 make 9.
  const std::vector<std::string> expected = {"copydata kind=100 size=9 data=" + Hex(std::string("C:\\a.mp3") + '\0')};
  // The restoring message was checked above, so it is taken out here and its place among the
  // others does not matter.
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.rfind("msg 0112 ", 0) == 0; }),
                 messages.end());
  EXPECT_EQ(messages, expected) << "no stop, clear or play when adding";
}

TEST_F(PlayDispatchUnderWine, AWinampThatNeverAppears) {
  settings.record.playerWord = PlayerWord::kKindWinamp;
  // A program that starts and ends without a window of the class.
  CopyText(settings.record.winampPath, 260, BesideTests("other_player_double.exe"));
  AddItem("C:\\a.mp3");
  int sleeps = 0;
  // Each wait is cut to 20 ms whatever was asked for, so giving up takes about 0.4 s.
  EXPECT_EQ(Play(true, [&](int) { ++sleeps, Sleep(20); }), kPlayStartFailed);
  EXPECT_EQ(sleeps, 20);
  EXPECT_EQ(items[0]->record.playCount, 0u);
  // A program that cannot be started at all gives the same result as one that shows no window.
  CopyText(settings.record.winampPath, 260, temp.Join("missing.exe"));
  EXPECT_EQ(Play(true), kPlayStartFailed);
}

TEST_F(PlayDispatchUnderWine, ScmpxIsStartedAndGetsTheJapaneseNameByteByByte) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  CopyText(settings.record.scmpxPath, 260, BesideTests("scmpx_double.exe"));
  SetDoubleEnvironment("VEL_PLAYER_DELAY_MS", "600");
  // Holds a two-byte character whose second byte is 5C, the same as a backslash, and a single byte
  // above 7F.
  const std::string path = "D:\\\x83\x5C\x83\x93\xb1\\\x93\xfa\x96\x7b.mp3";
  AddItem(path);
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(Added(), std::vector<std::string>{Hex(path)});
  const std::vector<std::string> messages = ProtocolMessages(log);
  // The 17 bytes of the path make 20 messages; the path's first byte is in messages[1], so its
  // fourth, 83, is in messages[4].
  ASSERT_EQ(messages.size(), path.size() + 3);
  EXPECT_EQ(messages.front(), "msg 0400 w=0 l=65");
  // The byte goes out as a signed char: 83 is negative and is extended to FFFFFF83, while 5C stays
  // as it is.
  EXPECT_EQ(messages[4], "msg 0400 w=FFFFFF83 l=64");
  EXPECT_EQ(messages[5], "msg 0400 w=5C l=64");
  EXPECT_EQ(messages.back(), "msg 0400 w=0 l=66");
}

TEST_F(PlayDispatchUnderWine, ScmpxWithNothingPlayable) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  PlayerDouble scmpx("scmpx_double.exe", log);
  ASSERT_TRUE(scmpx.WaitForWindow(L"SCMPX"));
  AddItem("C:\\gone.mp3", false);
  EXPECT_EQ(Play(true), kPlayNothingPlayable);
  // The opening and closing messages go out even when no file comes between them.
  const std::vector<std::string> expected = {"msg 0400 w=0 l=65", "msg 0400 w=0 l=66"};
  EXPECT_EQ(ProtocolMessages(log), expected);
}

TEST_F(PlayDispatchUnderWine, TheOtherPlayerGetsTheRelativeM3uPathAsItsOneArgument) {
  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  CopyText(settings.record.otherPlayerM3uPath, 260, BesideTests("other_player_double.exe"));
  const std::string before = platform::CurrentFolder();
  // No temporary folder is set here, so the playlist's path is relative to the current folder,
  // which must hold a Temp folder.
  ASSERT_TRUE(platform::SetCurrentFolder(temp.path().c_str()));
  ASSERT_EQ(platform::CreateFolder("Temp"), 0);
  AddItem("C:\\a.mp3");
  AddItem("C:\\gone.mp3", false);
  // Kept for later, so that the current folder is put back before a failed check can leave the
  // test.
  const PlayResult result = Play(true);
  platform::SetCurrentFolder(before.c_str());
  EXPECT_EQ(result, kResultOk);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex("Temp\\Temp_m3u.m3u")));
  EXPECT_EQ(temp.ReadFile("Temp\\Temp_m3u.m3u"), "#EXTM3U\r\nC:\\a.mp3\r\n");
}

TEST_F(PlayDispatchUnderWine, TheOtherPlayerGetsTheFirstFileAsItsOneArgument) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  CopyText(settings.record.otherPlayerFilePath, 260, BesideTests("other_player_double.exe"));
  // The blanks, "&" and ";" would break the name up if it were not passed as one argument; argc 2
  // is the program and that argument.
  const std::string path = "C:\\My Music\\\x95\x5C & co; x.mp3";
  AddItem(path);
  AddItem("C:\\second.mp3");
  EXPECT_EQ(Play(true), kResultOk);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex(path)));
  EXPECT_EQ(items[0]->record.playCount, 1u);
  // Only the first file is handed over, so only it is counted.
  EXPECT_EQ(items[1]->record.playCount, 0u);
}

// A name code page 932 lacks: a Winamp that takes whole names gets it
// whole (after one question for its version); an older one gets the short
// form, which opens the same file; a file without a short form reaches
// neither, is named in a message and not counted.
TEST_F(PlayDispatchUnderWine, WinampGetsAWholeNameWholeOrByItsShortForm) {
  settings.record.playerWord = PlayerWord::kKindWinamp;
  const std::string whole = MakeWholeFile(temp.path(), u8"Bj\u00f6rk \ud55c\uad6d.mp3");
  const std::string missing = platform::Cp932ToUtf8(temp.path()) + u8"\\gone \u00e9t\u00e9.mp3";
  struct Case {
    const char* version;  // the double's, hex
    bool whole;           // whether it takes whole names
  };
  for (const Case& c : {Case{"5066", true}, Case{"2095", false}}) {
    SCOPED_TRACE(c.version);
    // A log for each round, so that the first double's lines are not read as the second's.
    log = temp.Join(std::string("winamp-") + c.version + ".log");
    // The new catalogue empties paths, wholes and marked in one go, but also drops the items
    // pointer, which is set again.
    items.clear(), pointers.clear(), catalogue = ListCatalogue(), catalogue.items = &pointers;
    AddWholeItem(whole);
    AddItem("C:\\plain.mp3");
    AddWholeItem(missing);
    RecordingMessages messages;
    PlayerDouble winamp("winamp_double.exe", log, {std::string("VEL_WINAMP_VERSION=") + c.version});
    ASSERT_TRUE(winamp.WaitForWindow(L"Winamp v1.x"));
    EXPECT_EQ(Play(false), kResultOk);
    std::string shortPath;
    ASSERT_TRUE(platform::ShortPathCp932(whole, &shortPath));
    if (c.whole) {
      // Only the file that was made is marked as opening; the missing one is handed over by name
      // all the same.
      EXPECT_EQ(AddedWhole(), (std::vector<std::string>{Hex(whole) + " opens", Hex(missing)}));
      EXPECT_EQ(Added(), std::vector<std::string>{Hex("C:\\plain.mp3")});
      EXPECT_TRUE(messages.shown.empty()) << "the player took every whole name";
      EXPECT_EQ(items[2]->record.playCount, 1u) << "handed over: what the player does with it is its own";
    } else {
      EXPECT_TRUE(AddedWhole().empty());
      // The missing file has no short form, so two of the three items arrive.
      EXPECT_EQ(Added(), (std::vector<std::string>{Hex(shortPath), Hex("C:\\plain.mp3")}));
      EXPECT_TRUE(OpensByName(shortPath));
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_NE(messages.shown[0].whole.find(missing), std::string::npos) << messages.shown[0].whole;
      EXPECT_EQ(messages.shown[0].whole.find(whole), std::string::npos);
      EXPECT_EQ(items[2]->record.playCount, 0u);
    }
    EXPECT_EQ(items[0]->record.playCount, 1u);
    EXPECT_EQ(items[1]->record.playCount, 1u);
    const std::vector<std::string> protocol = ProtocolMessages(log);
    EXPECT_EQ(std::count(protocol.begin(), protocol.end(), "msg 0400 w=0 l=0"), 1) << "the version, asked once";
    // Closed before the next round, whose wait for the same window class would otherwise find this
    // double.
    winamp.Close();
  }
}

TEST_F(PlayDispatchUnderWine, NothingHandedOverIsNamedOnceAndNotCounted) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  PlayerDouble scmpx("scmpx_double.exe", log);
  ASSERT_TRUE(scmpx.WaitForWindow(L"SCMPX"));
  const std::string missing = platform::Cp932ToUtf8(temp.path()) + u8"\\\ud55c.mp3";
  // The item counts as playable by its flags, but no file was made, so there is no short form to
  // send. That is why the result is not kPlayNothingPlayable.
  AddWholeItem(missing);
  RecordingMessages messages;
  EXPECT_EQ(Play(true), kPlayNothingHandedOver);
  EXPECT_EQ(PlayResultMessage(kPlayNothingHandedOver), nullptr) << "the names were the message";
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].whole.find(missing), std::string::npos);
  EXPECT_TRUE(Added().empty());
  EXPECT_EQ(items[0]->record.playCount, 0u);
  EXPECT_TRUE(catalogue.marked.empty());
}

TEST_F(PlayDispatchUnderWine, ScmpxGetsAWholeNameByItsShortForm) {
  settings.record.playerWord = PlayerWord::kKindScmpx;
  PlayerDouble scmpx("scmpx_double.exe", log);
  ASSERT_TRUE(scmpx.WaitForWindow(L"SCMPX"));
  // The file must exist, since a short form belongs to a file on the disk.
  const std::string whole = MakeWholeFile(temp.path(), u8"Sigur R\u00f3s.mp3");
  AddWholeItem(whole);
  RecordingMessages messages;
  EXPECT_EQ(Play(true), kResultOk);
  std::string shortPath;
  ASSERT_TRUE(platform::ShortPathCp932(whole, &shortPath));
  EXPECT_EQ(Added(), std::vector<std::string>{Hex(shortPath)});
  EXPECT_TRUE(OpensByName(shortPath));
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(items[0]->record.playCount, 1u);
}

TEST_F(PlayDispatchUnderWine, TheOtherPlayerGetsAWholeFileOnItsWholeCommandLine) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  CopyText(settings.record.otherPlayerFilePath, 260, BesideTests("other_player_double.exe"));
  // No file is made: the whole path goes on the command line as it is, without need of a short
  // form.
  const std::string whole = platform::Cp932ToUtf8(temp.path()) + u8"\\\ud55c\uad6d \u00e9.mp3";
  AddWholeItem(whole);
  EXPECT_EQ(Play(true), kResultOk);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  EXPECT_TRUE(WaitForLine(log, "argw " + Hex(whole)));
  EXPECT_EQ(items[0]->record.playCount, 1u);
}

TEST_F(PlayDispatchUnderWine, TheM3uPlayerGetsAUtf8PlaylistWhenAPathIsWhole) {
  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  CopyText(settings.record.otherPlayerM3uPath, 260, BesideTests("other_player_double.exe"));
  CopyText(settings.record.tempFolder, 260, temp.path());
  const std::string whole = platform::Cp932ToUtf8(temp.path()) + u8"\\Bj\u00f6rk.mp3";
  AddItem("C:\\a.mp3");
  AddWholeItem(whole);
  EXPECT_EQ(Play(true), kResultOk);
  ASSERT_TRUE(WaitForLine(log, "argc 2"));
  // One whole path turns the entire playlist to UTF-8 and its extension to m3u8; the plain path is
  // listed unchanged.
  EXPECT_TRUE(WaitForLine(log, "arg " + Hex(temp.Join("Temp_m3u.m3u8"))));
  EXPECT_EQ(temp.ReadFile("Temp_m3u.m3u8"), "#UTF-8\r\nC:\\a.mp3\r\n" + whole + "\r\n");
}

}  // namespace
