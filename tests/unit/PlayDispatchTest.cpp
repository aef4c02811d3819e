#include "player/PlayDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/PlayResults.h"
#include "platform/CodePage.h"
#include "support/FakeWindowMessaging.h"
#include "support/RecordingMessages.h"

namespace {

using Message = FakeWindowMessaging::Message;

// The catalogue side: paths by entry, and a record of what was asked.
class FakeCatalogue : public IPlayCatalogue {
 public:
  std::string ResolvedPath(std::size_t entry) override { return paths.at(entry); }
  platform::WholePath ResolvedWholePath(std::size_t entry) override {
    return {entry < wholes.size() ? wholes[entry] : std::string()};
  }
  void MarkListModified(std::size_t entry) override { marked.push_back(entry); }
  bool HasWholePaths() override {
    return std::any_of(wholes.begin(), wholes.end(), [](const std::string& w) { return !w.empty(); });
  }
  Result WriteM3u(const char* path, bool whole) override {
    written.push_back(std::string(path) + (whole ? " (whole)" : ""));
    return writeResult;
  }
  std::vector<std::string> paths;
  std::vector<std::string> wholes;  // UTF-8, by entry; none for most
  std::vector<std::size_t> marked;
  std::vector<std::string> written;
  Result writeResult = 0;
};

// One start of a program, copied into strings inside the callback. Comparison is then by content,
// and the recorded call does not depend on how long the dispatcher keeps its buffers.
struct ShellCall {
  std::string file;
  std::string parameters;  // "<none>" for none
  bool operator==(const ShellCall& other) const { return file == other.file && parameters == other.parameters; }
};

class PlayDispatchTest : public ::testing::Test {
 protected:
  // The four program paths all differ, so a recorded start shows which settings field was read.
  // The temporary folder is left at its default, which the tests below see as "Temp".
  PlayDispatchTest() {
    settings.record.playerWord = PlayerWord::kKindWinamp;
    CopyText(settings.record.winampPath, 260, "C:\\Program Files\\Winamp\\winamp.exe");
    CopyText(settings.record.scmpxPath, 260, "C:\\SCMPX\\scmpx.exe");
    CopyText(settings.record.otherPlayerM3uPath, 260, "C:\\other\\m3u.exe");
    CopyText(settings.record.otherPlayerFilePath, 260, "C:\\other\\mp3.exe");
  }

  // Entries named a.mp3, b.mp3, ... on D:; unplayable ones have a top flag bit.
  void AddItems(const std::vector<bool>& playable) {
    for (bool p : playable) {
      auto item = std::make_unique<CMediaItem>();
      item->record.flags = p ? ItemFlag::kReadComplete : ItemFlag::kMissing;
      // The letter comes from the store's size before this item goes in, so the first path is
      // D:\a.mp3 and a later AddItems call carries on from there.
      catalogue.paths.push_back(std::string("D:\\") + static_cast<char>('a' + store.size()) + ".mp3");
      // The raw pointer has to be taken before the move below empties item.
      pointers.push_back(item.get());
      store.push_back(std::move(item));
    }
  }

  PlayResult Play(bool replace) {
    CPlayDispatch dispatch(
        settings, catalogue, fake,
        [this](const char* file, const char* parameters) {
          shell.push_back({file, parameters ? parameters : "<none>"});
          if (onShell) onShell();
          return shellAnswer;
        },
        [this](int milliseconds) {
          sleeps.push_back(milliseconds);
          if (onSleep) onSleep();
        },
        [this](const char* program, const platform::WholePath& path) {
          shell.push_back({program, "whole " + path.text});
          return shellAnswer;
        });
    return dispatch.Play(pointers, replace);
  }

  std::vector<Message> Received(platform::WindowHandle window) { return fake.window(window).received; }

  CSystemData settings;
  FakeCatalogue catalogue;
  FakeWindowMessaging fake;
  // Owns the items. They sit behind unique_ptr so that their addresses, held in pointers, stay
  // valid when this vector grows.
  std::vector<std::unique_ptr<CMediaItem>> store;
  std::vector<CMediaItem*> pointers;
  std::vector<ShellCall> shell;
  // A ShellExecute answer above 32 means success, so 42 lets the start succeed unless a test
  // changes it.
  int shellAnswer = 42;
  std::function<void()> onShell;
  std::vector<int> sleeps;
  std::function<void()> onSleep;
};

// The Windows messages expected below: 0x111 is WM_COMMAND with the command in wParam, and 0x400
// is WM_USER with the request in lParam and its argument in wParam.
const Message kStop{Message::kSend, 0x111, 40047, 0, {}};
const Message kPlay{Message::kSend, 0x111, 40045, 0, {}};
const Message kClear{Message::kSend, 0x400, 0, 101, {}};
// WM_COPYDATA carrying a path. The terminating zero belongs to the data, so a message that left it
// out would not compare equal.
Message Add(const std::string& path) { return {Message::kCopyData, 0x4A, 0, 100, path + '\0'}; }

// The emptiness check comes before the choice of a way to play. Even 7, which names no player,
// gives kPlayEmptyList and not kPlayBadPlayerKind.
TEST_F(PlayDispatchTest, AnEmptyListIsRefusedWhateverTheWay) {
  for (std::uint32_t word : {0x100u, 0u, 1u, 2u, 3u, 7u}) {
    settings.record.playerWord = word;
    EXPECT_EQ(Play(true), kPlayEmptyList) << word;
  }
  EXPECT_TRUE(shell.empty());
  EXPECT_TRUE(catalogue.written.empty());
  EXPECT_TRUE(fake.calls.empty());
}

// The word holds both the association flag and the SCMPX kind, and an SCMPX window is open. With
// the flag set, the M3U file itself is opened through the shell and the kind has no effect.
TEST_F(PlayDispatchTest, TheAssociationWayWinsOverThePlayerKind) {
  const platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
  settings.record.playerWord = PlayerWord::kUseM3uAssociation | PlayerWord::kKindScmpx;
  AddItems({true, false});
  EXPECT_EQ(Play(false), kResultOk);
  EXPECT_EQ(catalogue.written, std::vector<std::string>{"Temp\\Temp_m3u.m3u"});
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"Temp\\Temp_m3u.m3u", "<none>"}}));
  EXPECT_TRUE(Received(scmpx).empty());
  EXPECT_TRUE(fake.calls.empty()) << "SCMPX is not even looked for";
  // The writer counts what it writes; dispatch itself counts nothing here.
  EXPECT_EQ(store[0]->record.playCount, 0u);
  EXPECT_TRUE(catalogue.marked.empty());
}

TEST_F(PlayDispatchTest, TheAssociationWaysFailures) {
  settings.record.playerWord = PlayerWord::kUseM3uAssociation;
  AddItems({true});
  catalogue.writeResult = ResultCode(0x80010D00);
  EXPECT_EQ(Play(true), kPlayM3uFailed);
  EXPECT_TRUE(shell.empty());
  catalogue.writeResult = 0;
  for (int answer : {0, 2, 31, 32}) {
    shellAnswer = answer;
    EXPECT_EQ(Play(true), kPlayAssociationFailed) << answer;
  }
  shellAnswer = 33;
  EXPECT_EQ(Play(true), kResultOk);
  settings.record.tempFolder[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoTempFolder);
}

// A separator is added only where the folder does not already end in one. The test for that has to
// step over double-byte characters, whose second byte can equal a backslash.
TEST_F(PlayDispatchTest, TheTemporaryFilesPath) {
  EXPECT_EQ(TempM3uPath("Temp"), "Temp\\Temp_m3u.m3u");
  EXPECT_EQ(TempM3uPath("C:\\tmp\\"), "C:\\tmp\\Temp_m3u.m3u");
  // 表 ends in the backslash byte and is no separator.
  EXPECT_EQ(TempM3uPath("C:\\\x95\x5C"), "C:\\\x95\x5C\\Temp_m3u.m3u");
  // The separator and file name take 13 characters, so a folder of 246 gives a path of 259, which
  // with its terminator fills 260. One character more gives an empty string rather than a cut
  // path.
  const std::string longest(259 - 13, 'f');
  EXPECT_EQ(TempM3uPath(longest.c_str()), longest + "\\Temp_m3u.m3u");
  EXPECT_EQ(TempM3uPath((longest + "f").c_str()), "");
}

// Each failure stays set when the next is added, so every new result also shows which check runs
// earlier. Read from the end, the order is program path, temporary folder, M3U write, start.
TEST_F(PlayDispatchTest, AnOtherPlayerGetsTheM3uFileAsOneQuotedArgument) {
  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  AddItems({true, true});
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(catalogue.written, std::vector<std::string>{"Temp\\Temp_m3u.m3u"});
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"C:\\other\\m3u.exe", "\"Temp\\Temp_m3u.m3u\""}}));

  shellAnswer = 2;
  EXPECT_EQ(Play(true), kPlayStartFailed);
  catalogue.writeResult = ResultCode(0x80010D00);
  EXPECT_EQ(Play(true), kPlayM3uFailed);
  // The program is checked before the folder.
  settings.record.tempFolder[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoTempFolder);
  settings.record.otherPlayerM3uPath[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoProgramPath);
  // Two starts were tried: the first one and the one answered with 2. The last three plays
  // returned before the shell.
  EXPECT_EQ(shell.size(), 2u);
}

TEST_F(PlayDispatchTest, AWholePathMakesTheTemporaryPlaylistUtf8) {
  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  AddItems({true, true});
  catalogue.wholes = {"", u8"D:\\Bj\u00f6rk.mp3"};
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(catalogue.written, std::vector<std::string>{"Temp\\Temp_m3u.m3u8 (whole)"});
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"C:\\other\\m3u.exe", "\"Temp\\Temp_m3u.m3u8\""}}));
  EXPECT_EQ(TempM3uPath("C:\\tmp", true), "C:\\tmp\\Temp_m3u.m3u8");
  // The association opens the UTF-8 file by its own extension.
  settings.record.playerWord = PlayerWord::kUseM3uAssociation;
  shell.clear(), catalogue.written.clear();
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(catalogue.written, std::vector<std::string>{"Temp\\Temp_m3u.m3u8 (whole)"});
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"Temp\\Temp_m3u.m3u8", "<none>"}}));
}

TEST_F(PlayDispatchTest, AnOtherPlayerGetsAWholeFileWhole) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  AddItems({true});
  catalogue.wholes = {u8"D:\\\ud55c.mp3"};
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"C:\\other\\mp3.exe", u8"whole D:\\\ud55c.mp3"}}));
  EXPECT_EQ(store[0]->record.playCount, 1u);
  shellAnswer = 2;
  EXPECT_EQ(Play(true), kPlayStartFailed);
  EXPECT_EQ(store[0]->record.playCount, 1u) << "a program that did not start got nothing";
}

// This way passes one path and does not look at the flags: a.mp3 is marked missing and is still
// the one handed over, counted and marked. The playable items after it stay untouched.
TEST_F(PlayDispatchTest, AnOtherPlayerGetsOnlyTheFirstItem) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  AddItems({false, true, true, true, true});
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"C:\\other\\mp3.exe", "\"D:\\a.mp3\""}}));
  EXPECT_EQ(store[0]->record.playCount, 1u) << "no playable test";
  EXPECT_NE(store[0]->record.lastPlayed, 0);
  for (std::size_t i = 1; i < store.size(); ++i) EXPECT_EQ(store[i]->record.playCount, 0u);
  EXPECT_EQ(catalogue.marked, std::vector<std::size_t>{0});
  EXPECT_TRUE(catalogue.written.empty());

  settings.record.otherPlayerFilePath[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoProgramPath);
}

// A double quote inside the path would end the quoted argument early, and what follows it would be
// read as further arguments. Such a path is refused and nothing is started.
TEST_F(PlayDispatchTest, APathWithADoubleQuoteNeverReachesTheCommandLine) {
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  AddItems({true});
  catalogue.paths[0] = "D:\\a.mp3\" --evil \"x";
  EXPECT_EQ(Play(true), kPlayStartFailed);
  EXPECT_TRUE(shell.empty());
  std::string argument;
  // QuoteArgument does not escape a quote, it returns false. Blanks are fine, since the added
  // quotes keep the path one argument.
  EXPECT_FALSE(QuoteArgument("a\"b", &argument));
  EXPECT_TRUE(QuoteArgument("C:\\a b.mp3", &argument));
  EXPECT_EQ(argument, "\"C:\\a b.mp3\"");

  settings.record.playerWord = PlayerWord::kKindOtherM3u;
  // The M3U way quotes a path built from the temporary folder, so a quote in the folder name is
  // refused in the same way.
  CopyText(settings.record.tempFolder, 260, "T\"emp");
  EXPECT_EQ(Play(true), kPlayStartFailed);
  EXPECT_TRUE(shell.empty());
}

TEST_F(PlayDispatchTest, ReplacingWinampsPlaylist) {
  const platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  AddItems({true, false, true});
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(Received(winamp), (std::vector<Message>{kStop, kClear, Add("D:\\a.mp3"), Add("D:\\c.mp3"), kPlay}));
  // What reached the player counts; the unplayable entry never went.
  EXPECT_EQ(store[0]->record.playCount, 1u);
  EXPECT_EQ(store[1]->record.playCount, 0u);
  EXPECT_EQ(store[2]->record.playCount, 1u);
  EXPECT_EQ(catalogue.marked, (std::vector<std::size_t>{0, 2}));
  EXPECT_TRUE(shell.empty());
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(PlayDispatchTest, AddingToWinampNeitherStopsNorClearsNorPlays) {
  const platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  AddItems({true, true});
  EXPECT_EQ(Play(false), kResultOk);
  EXPECT_EQ(Received(winamp), (std::vector<Message>{Add("D:\\a.mp3"), Add("D:\\b.mp3")}));
}

TEST_F(PlayDispatchTest, WinampWithNothingPlayable) {
  const platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  AddItems({false, false});
  EXPECT_EQ(Play(true), kPlayNothingPlayable);
  EXPECT_EQ(Received(winamp), (std::vector<Message>{kStop, kClear})) << "no play command";
  EXPECT_EQ(store[1]->record.playCount, 0u);
}

// Three plays into one window: without the flag, with it, and with it while minimised. The
// received messages are cleared in between, so each expectation covers a single play.
TEST_F(PlayDispatchTest, BringingWinampForward) {
  const platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  AddItems({true});
  EXPECT_EQ(Play(false), kResultOk);
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "foreground"), 0);

  settings.record.playerWord |= PlayerWord::kBringWinampForward;
  fake.window(winamp).received.clear();
  EXPECT_EQ(Play(false), kResultOk);
  EXPECT_EQ(fake.calls.back(), "foreground");
  EXPECT_EQ(Received(winamp), (std::vector<Message>{Add("D:\\a.mp3")})) << "not minimised: no restore";

  fake.window(winamp).minimised = true;
  fake.window(winamp).received.clear();
  EXPECT_EQ(Play(false), kResultOk);
  // 0x112 with 0xF120 is WM_SYSCOMMAND with SC_RESTORE. It arrives ahead of the path and is
  // posted, so the sender does not wait for the window to handle it.
  EXPECT_EQ(Received(winamp), (std::vector<Message>{{Message::kPost, 0x112, 0xF120, 0, {}}, Add("D:\\a.mp3")}));
  EXPECT_EQ(fake.calls.back(), "foreground");
}

// The window turns up during the third sleep, so the look after it succeeds and no fourth sleep
// follows. From there the play runs as if Winamp had been open all along.
TEST_F(PlayDispatchTest, StartingWinampAndWaitingForItsWindow) {
  AddItems({true});
  platform::WindowHandle winamp = 0;
  onSleep = [&] {
    if (sleeps.size() == 3) winamp = fake.AddWindow("Winamp v1.x");
  };
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(shell, (std::vector<ShellCall>{{"C:\\Program Files\\Winamp\\winamp.exe", "<none>"}}));
  EXPECT_EQ(sleeps, (std::vector<int>{500, 500, 500}));
  ASSERT_NE(winamp, 0u);
  EXPECT_EQ(Received(winamp), (std::vector<Message>{kStop, kClear, Add("D:\\a.mp3"), kPlay}));
}

// The wait gives up after 20 sleeps of 500 ms, ten seconds in all. Nothing was handed over, so
// nothing is counted.
TEST_F(PlayDispatchTest, AWinampThatNeverAppears) {
  AddItems({true});
  EXPECT_EQ(Play(true), kPlayStartFailed);
  EXPECT_EQ(sleeps, std::vector<int>(20, 500));
  // Looked for before starting it, at once after, and after each sleep.
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "find Winamp v1.x"), 22);
  EXPECT_EQ(store[0]->record.playCount, 0u);
}

// The last sleep is followed by one more look. A loop that gave up right after the twentieth sleep
// would miss this window.
TEST_F(PlayDispatchTest, AWindowOnTheTwentiethLookAfterSleepingStillCounts) {
  AddItems({true});
  platform::WindowHandle winamp = 0;
  onSleep = [&] {
    if (sleeps.size() == 20) winamp = fake.AddWindow("Winamp v1.x");
  };
  EXPECT_EQ(Play(false), kResultOk);
  EXPECT_EQ(sleeps.size(), 20u);
  EXPECT_EQ(Received(winamp).size(), 1u);
}

// A refused start returns at once without waiting for a window. With the path emptied, the shell
// is not called either, which leaves one recorded start.
TEST_F(PlayDispatchTest, StartingFailures) {
  AddItems({true});
  shellAnswer = 2;
  EXPECT_EQ(Play(true), kPlayStartFailed);
  EXPECT_TRUE(sleeps.empty());
  settings.record.winampPath[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoProgramPath);
  settings.record.playerWord = PlayerWord::kKindScmpx;
  settings.record.scmpxPath[0] = '\0';
  EXPECT_EQ(Play(true), kPlayNoProgramPath);
  EXPECT_EQ(shell.size(), 1u);
}

TEST_F(PlayDispatchTest, ReplacingScmpxsPlaylist) {
  const platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
  settings.record.playerWord = PlayerWord::kKindScmpx;
  AddItems({true, false});
  catalogue.paths[0] = "D:\\\x95\x5C";
  EXPECT_EQ(Play(true), kResultOk);
  const std::vector<Message> expected = {kClear,
                                         {Message::kSend, 0x400, 'D', 100, {}},
                                         {Message::kSend, 0x400, ':', 100, {}},
                                         {Message::kSend, 0x400, '\\', 100, {}},
                                         {Message::kSend, 0x400, 0xFFFFFF95u, 100, {}},
                                         {Message::kSend, 0x400, 0x5C, 100, {}},
                                         {Message::kSend, 0x400, 0, 100, {}},
                                         {Message::kSend, 0x400, 0, 102, {}}};
  EXPECT_EQ(Received(scmpx), expected);
  EXPECT_EQ(store[0]->record.playCount, 1u);
  EXPECT_EQ(store[1]->record.playCount, 0u);
}

// Winamp says its version once; from 5.3 on a whole path goes whole, in
// UTF-16 (kind 1100), before that no form of it is left here (the names
// have no short form: no such files), so it is named and not counted.
TEST_F(PlayDispatchTest, AWholePathGoesToAWinampThatTakesIt) {
  struct Case {
    std::intptr_t version;
    bool whole;
  };
  for (const Case& c : {Case{0x5066, true}, Case{0x5030, true}, Case{0x5024, false}, Case{0x2095, false}}) {
    SCOPED_TRACE(c.version);
    FakeWindowMessaging messaging;
    const platform::WindowHandle winamp = messaging.AddWindow("Winamp v1.x", 1234, [&](const Message& m) {
      return m.kind == Message::kSend && m.message == 0x400 && m.lParam == 0 ? c.version : 0;
    });
    FakeCatalogue entries;
    entries.paths = {"D:\\a.mp3", "D:\\Bj?rk.mp3", "D:\\?.mp3"};
    entries.wholes = {"", u8"D:\\Bj\u00f6rk.mp3", u8"D:\\\ud55c.mp3"};
    std::vector<std::unique_ptr<CMediaItem>> owned;
    std::vector<CMediaItem*> items;
    for (int i = 0; i < 3; ++i) {
      items.push_back(owned.emplace_back(std::make_unique<CMediaItem>()).get());
      items.back()->record.flags = ItemFlag::kReadComplete;
    }
    RecordingMessages messages;
    CPlayDispatch dispatch(settings, entries, messaging, nullptr, nullptr);
    EXPECT_EQ(dispatch.Play(items, false), kResultOk);
    const std::u16string wide = u"D:\\Bj\u00f6rk.mp3";
    const Message version{Message::kSend, 0x400, 0, 0, {}};
    std::vector<Message> expected = {Add("D:\\a.mp3"), version};
    if (c.whole) {
      expected.push_back({Message::kCopyData, 0x4A, 0, 1100,
                          std::string(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2)});
      const std::u16string korean = u"D:\\\ud55c.mp3";
      expected.push_back({Message::kCopyData, 0x4A, 0, 1100,
                          std::string(reinterpret_cast<const char*>(korean.c_str()), (korean.size() + 1) * 2)});
    }
    EXPECT_EQ(messaging.window(winamp).received, expected);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i]->record.playCount, i == 0 || c.whole ? 1u : 0u) << i;
    if (c.whole) {
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].whole, NotHandedOverMessage({entries.wholes[1], entries.wholes[2]}));
    }
  }
}

TEST_F(PlayDispatchTest, ANameScmpxRefusesIsNamedAndNotCounted) {
  const platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
  settings.record.playerWord = PlayerWord::kKindScmpx;
  AddItems({true, true});
  catalogue.paths[1] = "D:\\" + std::string(258, 'x');  // 261 bytes
  RecordingMessages messages;
  EXPECT_EQ(Play(true), kResultOk);
  EXPECT_EQ(store[0]->record.playCount, 1u);
  EXPECT_EQ(store[1]->record.playCount, 0u);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].whole.find(catalogue.paths[1]), std::string::npos);
  EXPECT_EQ(Received(scmpx).back(), (Message{Message::kSend, 0x400, 0, 102, {}}));
}

TEST(NotHandedOverMessage, NamesTenFilesAndCountsTheRest) {
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) paths.push_back(u8"C:\\\u00e9t\u00e9 " + std::to_string(i) + ".mp3");
  const std::string text = NotHandedOverMessage(paths);
  EXPECT_EQ(text.find(platform::Cp932ToUtf8("次のﾌｧｲﾙはﾌﾟﾚｰﾔに渡せませんでした。")), 0u);
  EXPECT_NE(text.find(paths[9]), std::string::npos);
  EXPECT_EQ(text.find(paths[10]), std::string::npos);
  EXPECT_NE(text.find(platform::Cp932ToUtf8("ほか 2 ﾌｧｲﾙ")), std::string::npos);
}

// Unlike Winamp, SCMPX gets its start request even when no path was added. That belongs to
// replacing: when adding, the same list sends nothing at all, and both plays report
// kPlayNothingPlayable.
TEST_F(PlayDispatchTest, ScmpxWithNothingPlayableStillStartsPlaying) {
  const platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
  settings.record.playerWord = PlayerWord::kKindScmpx;
  AddItems({false});
  EXPECT_EQ(Play(true), kPlayNothingPlayable);
  EXPECT_EQ(Received(scmpx), (std::vector<Message>{kClear, {Message::kSend, 0x400, 0, 102, {}}}));
  fake.window(scmpx).received.clear();
  EXPECT_EQ(Play(false), kPlayNothingPlayable);
  EXPECT_TRUE(Received(scmpx).empty());
}

// SCMPX plays MPEG audio only: an item of another coding is neither sent
// nor counted as played, and dispatch names it; Winamp takes every one.
TEST_F(PlayDispatchTest, ScmpxIsOfferedMp3FilesOnlyAndTheOthersAreNamed) {
  const platform::WindowHandle scmpx = fake.AddWindow("SCMPX");
  const platform::WindowHandle winamp = fake.AddWindow("Winamp v1.x");
  AddItems({true, true, true, false});
  store[1]->record.streamFacts.coding = StreamFacts::kCodingFlac;
  catalogue.paths[1] = "D:\\\x89\xB9\\b.flac";                     // 音\b.flac
  store[2]->record.flags |= ItemFlag::kApe;                        // APE items go to SCMPX as ever
  store[3]->record.streamFacts.coding = StreamFacts::kCodingOpus;  // unplayable anyway: not named

  settings.record.playerWord = PlayerWord::kKindScmpx;
  CPlayDispatch dispatch(
      settings, catalogue, fake, [](const char*, const char*) { return 42; }, [](int) {});
  EXPECT_EQ(dispatch.Play(pointers, false), kResultOk);
  EXPECT_EQ(dispatch.skipped(), std::vector<std::string>{"D:\\\x89\xB9\\b.flac"});
  EXPECT_EQ(store[0]->record.playCount, 1u);
  EXPECT_EQ(store[1]->record.playCount, 0u) << "not handed over, not played";
  EXPECT_EQ(store[2]->record.playCount, 1u);
  EXPECT_EQ(catalogue.marked, (std::vector<std::size_t>{0, 2}));
  std::string sent;
  for (const Message& m : Received(scmpx))
    if (m.lParam == 100 && m.wParam != 0) sent += static_cast<char>(m.wParam);
  EXPECT_EQ(sent, "D:\\a.mp3D:\\c.mp3");
  EXPECT_EQ(PlaySkippedMessage(dispatch.skipped()),
            "SCMPXで再生できるのはMP3ﾌｧｲﾙだけです。次の 1 個のﾌｧｲﾙはSCMPXに渡しませんでした。\nb.flac");

  // Nothing left for SCMPX: nothing is played, and the skipped are named.
  std::vector<CMediaItem*> flacOnly = {pointers[1]};
  EXPECT_EQ(dispatch.Play(flacOnly, true), kPlayNothingPlayable);
  EXPECT_EQ(dispatch.skipped().size(), 1u);

  settings.record.playerWord = PlayerWord::kKindWinamp;
  EXPECT_EQ(dispatch.Play(pointers, false), kResultOk);
  EXPECT_TRUE(dispatch.skipped().empty());
  EXPECT_EQ(store[1]->record.playCount, 1u);
  std::size_t added = 0;
  for (const Message& m : Received(winamp)) added += m.kind == Message::kCopyData;
  EXPECT_EQ(added, 3u);
}

TEST(PlaySkippedMessage, NamesTheFirstFiveAndCountsTheRest) {
  EXPECT_EQ(PlaySkippedMessage({}), "");
  std::vector<std::string> many;
  for (int i = 0; i < 7; ++i) many.push_back("C:\\m\\" + std::to_string(i) + ".ogg");
  const std::string text = PlaySkippedMessage(many);
  EXPECT_NE(text.find("次の 7 個"), std::string::npos) << text;
  EXPECT_NE(text.find("\n0.ogg\n1.ogg\n2.ogg\n3.ogg\n4.ogg\nほか 2 個"), std::string::npos) << text;
  EXPECT_EQ(text.find("5.ogg"), std::string::npos);
}

// The bring-forward flag is set along with the kind, so the kind has to be separated from the
// flags before it is judged. An unknown kind is refused before anything is started or counted.
TEST_F(PlayDispatchTest, UnknownPlayerKinds) {
  AddItems({true});
  for (std::uint32_t kind : {4u, 9u, 15u}) {
    settings.record.playerWord = kind | PlayerWord::kBringWinampForward;
    EXPECT_EQ(Play(true), kPlayBadPlayerKind) << kind;
  }
  EXPECT_TRUE(shell.empty());
  EXPECT_EQ(store[0]->record.playCount, 0u);
}

TEST(PlayResultMessage, EachFailureHasItsText) {
  EXPECT_EQ(PlayResultMessage(kResultOk), nullptr);
  const std::pair<PlayResult, const char*> cases[] = {
      {kPlayM3uFailed, u8"ﾃﾝﾎﾟﾗﾘM3Uﾌｧｲﾙの作成に失敗しました。"},
      {kPlayNoTempFolder, u8"ﾃﾝﾎﾟﾗﾘM3Uﾌｧｲﾙの作成に失敗しました。"},
      {kPlayStartFailed, u8"ﾌﾟﾚｰﾔの起動に失敗しました。"},
      {kPlayAssociationFailed,
       u8"ﾌﾟﾚｰﾔの起動に失敗しました。\nM3Uﾌｧｲﾙに関連付けられたﾌﾟﾚｰﾔがありません。[ﾂｰﾙ]-[設定]の[ｼｽﾃﾑ]"
       u8"で使うﾌﾟﾚｰﾔを選んでください。"},
      {kPlayEmptyList, u8"再生するｱｲﾃﾑがありません。"},
      {kPlayNothingPlayable, u8"再生に失敗しました。"},
      {kPlayBadPlayerKind, u8"再生に失敗しました。"},
      {kPlayNoProgramPath, u8"再生に失敗しました。"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Cp932ToUtf8(PlayResultMessage(c.first)), c.second) << c.first;
}

}  // namespace
