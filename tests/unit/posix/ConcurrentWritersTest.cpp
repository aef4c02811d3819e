// Two velmodex-cli processes (or the tool and another writer) on one TEMP
// folder at once: no list is ever lost or silently overwritten.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaItemList.h"
#include "player/PlayDispatch.h"
#include "posix/ToolProcess.h"
#include "settings/SystemData.h"
#include "support/CommandTest.h"

namespace fs = std::filesystem;

namespace {

class ConcurrentWritersTest : public CommandTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
    ASSERT_TRUE(fs::exists(ToolPath())) << ToolPath();
    WriteMusic();
  }
  // Opens the pipe for writing once a reader has it open: -1 after ten
  // seconds without one.
  static int OpenWhenRead(const std::string& pipe) {
    int writer = -1;
    for (int i = 0; i < 1000 && writer < 0; ++i) {
      writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return writer;
  }
  static std::string ReadHost(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  int Lists() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(home_.hostPath() + "/Temp"))
      if (entry.path().extension() == ".MLF") ++n;
    return n;
  }
};

TEST_F(ConcurrentWritersTest, ScansAtOnceEachKeepTheirList) {
  fs::create_directories(home_.hostPath() + "/Temp");
  constexpr int kRounds = 6, kAtOnce = 3;
  std::set<std::string> paths;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::unique_ptr<Tool>> scans;
    for (int i = 0; i < kAtOnce; ++i)
      scans.push_back(std::make_unique<Tool>(home_.hostPath(), std::vector<std::string>{"scan", "--again", "music"},
                                             "scan" + std::to_string(i)));
    for (auto& scan : scans) {
      ASSERT_EQ(scan->Wait(), 0) << scan->Err();
      const std::string out = scan->Out();
      const std::size_t at = out.find("\"path\": \"");
      ASSERT_NE(at, std::string::npos) << out;
      paths.insert(out.substr(at, out.find('"', at + 9) - at));
    }
    ASSERT_EQ(Lists(), (round + 1) * kAtOnce) << "round " << round;
  }
  EXPECT_EQ(paths.size(), static_cast<std::size_t>(kRounds * kAtOnce));
}

// The recheck reads the list, and while it walks the folder (held up by a
// named pipe among the files) the list is saved by another writer: the
// recheck merges with that instead of putting its copy over it.
TEST_F(ConcurrentWritersTest, ARecheckKeepsWhatAnotherWriterSavedMeanwhile) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  const std::string pipe = home_.hostPath() + "/music/slow.mp3";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);

  Tool recheck(home_.hostPath(), {"recheck", "--force", list}, "recheck");
  const int writer = OpenWhenRead(pipe);
  ASSERT_GE(writer, 0) << "the recheck never read the pipe";

  CMediaItemList other;
  ASSERT_EQ(other.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  const std::size_t items = other.GetCount();
  other.GetAt(other.GetHeadPosition()).record.playCount = 42;
  other.SetModified();
  ASSERT_EQ(other.Save(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  close(writer);

  EXPECT_EQ(recheck.Wait(), 0) << recheck.Err();
  CMediaItemList saved;
  ASSERT_EQ(saved.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  EXPECT_EQ(saved.GetCount(), items);
  EXPECT_EQ(saved.GetAt(saved.GetHeadPosition()).record.playCount, 42u) << "the other writer's save is kept";
  EXPECT_EQ(Lists(), 1) << "no second list";
}

// The tool plays a list while another tool rechecks it. In the first rounds
// the recheck is held on a named pipe until the play has saved, so that it
// saves over a file changed since it read it (the case that lost the
// plays); then both run freely. Every play that started the player is in
// the file once.
TEST_F(ConcurrentWritersTest, EveryPlayWhileARecheckRunsIsCountedOnce) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  const std::string player = home_.hostPath() + "/player";
  std::ofstream(player) << "#!/bin/sh\necho played >> \"$0.log\"\n";
  chmod(player.c_str(), 0755);
  CSystemData settings;
  settings.record.playerWord = PlayerWord::kKindOtherFile;
  CopyText(settings.record.otherPlayerFilePath, 260, home_.Join("player"));
  ASSERT_EQ(settings.Save(), 0);

  constexpr int kHeld = 4, kFree = 4;
  const std::string pipe = home_.hostPath() + "/music/slow.mp3";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (int round = 0; round < kHeld + kFree; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round == kHeld) fs::remove(pipe);
    Tool recheck(home_.hostPath(), {"recheck", "--force", "-q", list}, "recheck");
    const int writer = round < kHeld ? OpenWhenRead(pipe) : -1;
    if (round < kHeld) {
      ASSERT_GE(writer, 0) << "the recheck never read the pipe";
    }
    Tool play(home_.hostPath(), {"play", list, "--add"}, "play");
    EXPECT_EQ(play.Wait(), 0) << play.Err();
    if (writer >= 0) close(writer);
    EXPECT_EQ(recheck.Wait(), 0) << recheck.Err();
  }
  // The player runs on its own: wait for every start to be written.
  std::string log;
  for (int i = 0; i < 200 && Count(log = ReadHost(player + ".log"), "played") < kHeld + kFree; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_EQ(Count(log, "played"), kHeld + kFree);
  CMediaItemList saved;
  ASSERT_EQ(saved.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  std::uint32_t plays = 0;
  for (ItemPosition at = saved.GetHeadPosition(); !saved.IsEnd(at);) plays += saved.GetNext(at).record.playCount;
  EXPECT_EQ(plays, static_cast<std::uint32_t>(kHeld + kFree));
  EXPECT_EQ(Lists(), 1) << "no second list";
}

}  // namespace
