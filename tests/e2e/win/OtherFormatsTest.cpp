// Formats beyond MP3 in the real program: a folder holding a file of each
// coding, made byte by byte, is scanned from the folder browser with the
// settings' default, shown with its format, sampling rate and playing time,
// played through the Winamp double, and stored with its tags and stream
// facts as the tool reads them back.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "res/Resource.h"
#include "support/FormatBytes.h"

using namespace e2e;

namespace {

// One file of the folder and what the program should make of it.
struct Sample {
  const char* file;
  const char* title;  // code page 932 in the window, UTF-8 in the tool's JSON
  const char* utf8Title;
  int track;
  const char* format;
  const char* rate;  // the sampling rate column
  long hz;
  long channels;
  long seconds;
  const char* time;  // the playing time column
};

const char* const kAlbum = "Mixed Bag";
const Sample kSamples[] = {
    {"a.mp3", "Mpeg", "Mpeg", 1, "MP3", "44.100", 44100, 0, 0, "0"},
    {"b.flac", "夜明け", u8"夜明け", 2, "FLAC", "96.000", 96000, 2, 200, "3:20"},
    {"c.ogg", "Vorbis song", "Vorbis song", 3, "Vorbis", "44.100", 44100, 1, 61, "1:01"},
    {"d.opus", "Opus song", "Opus song", 4, "Opus", "48.000", 48000, 2, 30, "30"},
    {"e.m4a", "Aac song", "Aac song", 5, "AAC", "48.000", 48000, 2, 125, "2:05"},
    {"f.mp4", "Alac song", "Alac song", 6, "ALAC", "44.100", 44100, 2, 90, "1:30"},
};

std::string Bytes(const Sample& s) {
  using namespace formats;
  const SampleTags tags{s.utf8Title, "Maker", kAlbum, s.track};
  const std::string name = s.file;
  if (name == "a.mp3") return Mp3File(s.title, "Maker", kAlbum, s.track);
  if (name == "b.flac") return FlacSample(tags, 96000, 2, 200);
  if (name == "c.ogg") return VorbisSample(tags, 44100, 1, 61);
  if (name == "d.opus") return OpusSample(tags, 2, 30);
  if (name == "e.m4a") return Mp4Sample(tags, false, 48000, 2, 125);
  return Mp4Sample(tags, true, 44100, 2, 90);
}

}  // namespace

TEST(OtherFormats, AFolderOfEachCodingIsCataloguedShownWithItsFormatAndPlayedThroughWinamp) {
  const std::wstring folder = NewFolder();
  const std::wstring log = folder + L"\\player.log";
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", log.c_str());
  const std::string winamp = Narrow((ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe").c_str());
  // The settings' default takes the other formats; the layout shows the
  // format and the sampling rate beside the title.
  WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
    r.playerWord = 0;
    lstrcpynA(r.winampPath, winamp.c_str(), sizeof r.winampPath);
    const ColumnEntry layout[] = {
        {120, ColumnType::kTitle},      {60, ColumnType::kFormat},    {80, ColumnType::kSamplingRate},
        {80, ColumnType::kPlayingTime}, {80, ColumnType::kArtist},    {70, ColumnType::kTrackNumber},
        {100, ColumnType::kAlbum},      {100, ColumnType::kFileName}, {100, ColumnType::kEnd}};
    std::copy(std::begin(layout), std::end(layout), r.mediaListColumns);
  });
  const std::wstring music = folder + L"\\mixed";
  CreateDirectoryW(music.c_str(), nullptr);
  for (const Sample& s : kSamples) ASSERT_TRUE(WriteBytes(music + L"\\" + Wide(s.file), Bytes(s))) << s.file;
  ASSERT_TRUE(WriteBytes(music + L"\\g.ape", Mp3File("Ape song", "Maker", kAlbum, 7)));
  ASSERT_TRUE(WriteBytes(music + L"\\h.aac", "a bare AAC stream: no reader takes it"));

  Program program;
  ASSERT_TRUE(program.Start(folder));
  HWND frame = WaitForMainWindow(program.Pid());
  ASSERT_NE(frame, nullptr);
  Views views = ViewsOf(frame);
  PostMessageW(frame, WM_COMMAND, ID_TREE_NEW_LIST, 0);
  HWND browser = WaitForDialog(program.Pid());
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(ChooseFolder(browser, music, "mixed"));
  // No file asks anything: the scan's dialog goes by itself.
  HTREEITEM album = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (album = FindTreeItem(views.tree, kAlbum)) != nullptr; }, 20000))
      << TreeDump(views.tree);
  ASSERT_TRUE(WaitUntil([&] { return Dialogs(program.Pid()).empty(); }));
  SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(album));
  ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 7; })) << ListItemCount(views.list);

  const int title = ColumnNamed(views.list, "ﾄﾗｯｸ名"), format = ColumnNamed(views.list, "形式"),
            rate = ColumnNamed(views.list, "ｻﾝﾌﾟﾙ[kHz]"), time = ColumnNamed(views.list, "曲時間[sec]");
  ASSERT_GT(format, 0);
  ASSERT_GT(rate, 0);
  // The album's rows by track: the samples, then the APE file.
  for (int row = 0; row < 6; ++row) {
    const Sample& s = kSamples[row];
    SCOPED_TRACE(s.file);
    EXPECT_EQ(ListCellText(views.list, row, title), s.title);
    EXPECT_EQ(ListCellText(views.list, row, format), s.format);
    EXPECT_EQ(ListCellText(views.list, row, rate), s.rate);
    if (row > 0) {
      EXPECT_EQ(ListCellText(views.list, row, time), s.time);
    }
  }
  EXPECT_EQ(ListCellText(views.list, 6, format), "APE");
  Sleep(300);
  Screenshot(frame, L"e2e-other-formats.bmp");

  // Every row to the player.
  PostMessageW(frame, WM_COMMAND, ID_LIST_PLAY_ALL, 0);
  for (const Sample& s : kSamples) {
    const std::string path = Narrow((music + L"\\" + Wide(s.file)).c_str());
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(log).find(HexOf(path)) != std::string::npos; }, 15000)) << s.file;
  }
  EXPECT_EQ(AnswerBoxes(program.Pid(), IDOK, 500), std::vector<std::string>{});
  EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
  CloseWinampDoubles();
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", nullptr);

  // The stored items as the tool reads them: seven, none from the .aac
  // file, each with its tags and stream facts and a play counted.
  const std::vector<std::wstring> lists = FilesEndingIn(folder, L".MLF");
  ASSERT_EQ(lists.size(), 1u);
  std::string dump;
  ASSERT_EQ(RunCli(folder, L"dump \"" + lists[0] + L"\"", &dump), 0) << dump;
  EXPECT_EQ(dump.find("h.aac"), std::string::npos);
  EXPECT_EQ(JsonNumbers(dump, "play_count"), (std::vector<long>(7, 1)));
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.file);
    const std::size_t line = dump.find(std::string("\"title\": \"") + s.utf8Title + "\"");
    ASSERT_NE(line, std::string::npos) << dump;
    const std::string item = dump.substr(line, dump.find('\n', line) - line);
    EXPECT_EQ(JsonText(item, "format"), s.format);
    EXPECT_EQ(JsonText(item, "artist"), "Maker");
    EXPECT_EQ(JsonText(item, "album"), kAlbum);
    EXPECT_EQ(JsonNumbers(item, "track")[0], s.track);
    if (std::string(s.format) != "MP3") {
      EXPECT_EQ(JsonNumbers(item, "sampling_rate")[0], s.hz);
      EXPECT_EQ(JsonNumbers(item, "channels")[0], s.channels);
      EXPECT_EQ(JsonNumbers(item, "playing_time")[0], s.seconds);
    }
  }
}
