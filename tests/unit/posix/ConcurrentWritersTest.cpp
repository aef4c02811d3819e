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
#include "base/results/ListFileResults.h"
#include "catalogue/MediaItemList.h"
#include "posix/ToolProcess.h"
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
// recheck must not put its copy over that.
TEST_F(ConcurrentWritersTest, ARecheckDoesNotOverwriteWhatAnotherWriterSavedMeanwhile) {
  std::string out;
  ASSERT_EQ(Run(RunScan, {home_.hostPath() + "/music"}, &out), kExitOk) << errors_;
  const std::string list = home_.hostPath() + "/Temp/music.MLF";
  const std::string pipe = home_.hostPath() + "/music/slow.mp3";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);

  Tool recheck(home_.hostPath(), {"recheck", list}, "recheck");
  // The recheck is reading the pipe once a writer can open it.
  int writer = -1;
  for (int i = 0; i < 1000 && writer < 0; ++i) {
    writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(writer, 0) << "the recheck never read the pipe";

  CMediaItemList other;
  ASSERT_EQ(other.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  other.GetAt(other.GetHeadPosition()).record.playCount = 42;
  other.SetModified();
  ASSERT_EQ(other.Save(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  close(writer);

  EXPECT_NE(recheck.Wait(), 0);
  EXPECT_NE(recheck.Err().find("changed by another program"), std::string::npos) << recheck.Err();
  EXPECT_NE(recheck.Err().find("music.MLF"), std::string::npos) << recheck.Err();
  CMediaItemList saved;
  ASSERT_EQ(saved.Load(home_.Join("Temp\\music.MLF").c_str()), kResultOk);
  EXPECT_EQ(saved.GetAt(saved.GetHeadPosition()).record.playCount, 42u) << "the other writer's save is kept";
}

}  // namespace
