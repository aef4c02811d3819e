// A song named in letters code page 932 lacks, played from the real
// program: a Winamp that takes whole names gets it whole and can open it,
// an older one gets its short form; the play is counted either way.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueRun.h"
#include "E2eSupport.h"
#include "res/Resource.h"

using namespace e2e;

namespace {

// The file a code page 932 name opens is the same as the one a wide name
// opens: under Wine a short name can stand for another file of its folder.
bool SameFile(const std::string& cp932Hex, const std::wstring& wide) {
  std::string name;
  for (std::size_t i = 0; i + 1 < cp932Hex.size(); i += 2)
    name.push_back(static_cast<char>(std::stoi(cp932Hex.substr(i, 2), nullptr, 16)));
  auto identity = [](HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
    const bool read = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return read;
  };
  BY_HANDLE_FILE_INFORMATION a, b;
  return identity(CreateFileA(name.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), &a) &&
         identity(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), &b) &&
         a.nFileIndexLow == b.nFileIndexLow && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber;
}

// The hex of the name a line "WORD HEX..." of the double's log gives.
std::string AddedHex(const std::string& log, const std::string& word) {
  const std::size_t at = log.find(word + " ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + word.size() + 1;
  return log.substr(start, log.find_first_of(" \r\n", start) - start);
}

}  // namespace

TEST(PlayWhole, ASongNamedOutsideCodePage932ReachesWinampByAName) {
  const std::wstring folder = NewFolder();
  const std::wstring log = folder + L"\\player.log";
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", log.c_str());
  const std::string winamp = Narrow((ModuleFolder() + L"\\..\\..\\bin\\winamp_double.exe").c_str());
  WriteCatalogueSettings(folder, [&](SystemDataRecord& r) {
    r.playerWord = 0;  // Winamp, started from its path
    lstrcpynA(r.winampPath, winamp.c_str(), sizeof r.winampPath);
  });
  const std::wstring music = folder + L"\\music";
  CreateDirectoryW(music.c_str(), nullptr);
  const std::wstring song = music + L"\\Bj\u00f6rk \ud55c\uad6d.mp3";
  ASSERT_TRUE(WriteBytes(song, Mp3File("Joga", "Bjork", "Homogenic", 1)));
  std::string out;
  ASSERT_EQ(RunCli(folder, L"scan -q \"" + music + L"\"", &out), 0) << out;

  struct Case {
    const wchar_t* version;  // the double's
    std::string line;        // what its log shows: a whole name, or a code page 932 name
  };
  for (const Case& c : {Case{L"5066", "addedw " + HexOf(Utf8(song)) + " opens"}, Case{L"2095", "added"}}) {
    SCOPED_TRACE(Narrow(c.version));
    SetEnvironmentVariableW(L"VEL_WINAMP_VERSION", c.version);
    DeleteFileW(log.c_str());
    Program program;
    ASSERT_TRUE(program.Start(folder));
    HWND frame = WaitForMainWindow(program.Pid());
    ASSERT_NE(frame, nullptr);
    const Views views = ViewsOf(frame);
    HTREEITEM album = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (album = FindTreeItem(views.tree, "Homogenic")) != nullptr; }))
        << TreeDump(views.tree);
    SendMessageW(views.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(album));
    ASSERT_TRUE(WaitUntil([&] { return ListItemCount(views.list) == 1; }));
    ASSERT_TRUE(SelectRow(views.list, 0));
    Sleep(200);
    PostMessageW(frame, WM_COMMAND, ID_LIST_PLAY, 0);
    if (c.line == "added") {
      EXPECT_TRUE(WaitUntil([&] { return !AddedHex(ReadBytes(log), "added").empty(); })) << ReadBytes(log);
      EXPECT_TRUE(SameFile(AddedHex(ReadBytes(log), "added"), song)) << ReadBytes(log);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return ReadBytes(log).find(c.line + "\r\n") != std::string::npos; }))
          << ReadBytes(log);
    }
    EXPECT_EQ(AnswerBoxes(program.Pid(), IDOK, 500), std::vector<std::string>{}) << "nothing refused";
    EXPECT_EQ(CloseAnswering(program, frame), std::vector<std::string>{});
    CloseWinampDoubles();
  }
  std::string dump;
  ASSERT_EQ(RunCli(folder, L"dump \"" + FilesEndingIn(folder, L".MLF").at(0) + L"\"", &dump), 0) << dump;
  EXPECT_EQ(JsonNumbers(dump, "play_count"), std::vector<long>{2});
  SetEnvironmentVariableW(L"VEL_WINAMP_VERSION", nullptr);
  SetEnvironmentVariableW(L"VEL_PLAYER_LOG", nullptr);
}
