// The recheck of an unchanged list next to a fresh creation scan of the same
// folder, for 10,000 to 100,000 small files, in one run; prints the times
// and their ratio for each size. Both jobs run without a receiver and end
// with the save of the list file, as `velmodex-cli scan` and `recheck` do.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/Recheck.h"
#include "platform/Event.h"
#include "platform/posix/DriveTable.h"
#include "support/AudioFixtures.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Adds files to root until it holds count, ten to a folder.
void Fill(const fs::path& root, int from, int count) {
  const std::string bytes = Mp3File("Title", "Artist", "Album", 1, 12);
  for (int i = from; i < count; ++i) {
    const fs::path folder = root / ("album" + std::to_string(i / 10));
    if (i % 10 == 0) fs::create_directories(folder);
    std::ofstream(folder / ("track" + std::to_string(i) + ".mp3"), std::ios::binary) << bytes;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {10000, 30000, 100000};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  }
  const std::string tag = std::to_string(::getpid());
  const fs::path root = fs::temp_directory_path() / ("velmo-recheck-bench-" + tag);
  const fs::path store = fs::temp_directory_path() / ("velmo-recheck-store-" + tag);
  fs::create_directories(store);
  std::string folder, storeFolder;
  fs::create_directories(root);
  if (!platform::posix::DriveTable::Instance().ToWindowsPath(root.string(), &folder) ||
      !platform::posix::DriveTable::Instance().ToWindowsPath(store.string(), &storeFolder)) {
    std::fprintf(stderr, "no drive holds %s\n", root.string().c_str());
    return 1;
  }
  const std::string saveAs = storeFolder + "\\bench.MLF";

  int made = 0;
  for (const int files : sizes) {
    Fill(root, made, files);
    made = files;
    CMediaList scanned;
    StartCreation(scanned, folder, nullptr, nullptr);  // also into the page cache
    JobOf(scanned).worker.Join();

    // Alternating, best round of each kept.
    constexpr int kRounds = 3;
    double scan = 1e9, recheck = 1e9;
    std::size_t items = 0, kept = 0;
    for (int round = 0; round < kRounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      CMediaList list;
      StartCreation(list, folder, nullptr, nullptr);
      JobOf(list).worker.Join();
      list.items.Save(saveAs.c_str());
      scan = std::min(scan, Seconds(start));
      items = list.items.GetCount();

      CMediaList working;
      working.CopyFrom(scanned);
      start = std::chrono::steady_clock::now();
      platform::Event ended;
      StartRecheck(working, nullptr, nullptr, &ended);
      ended.Wait(platform::Event::kInfinite);
      JobOf(working).worker.Join();
      working.items.Save(saveAs.c_str());
      recheck = std::min(recheck, Seconds(start));
      kept = working.items.GetCount();
    }
    std::printf(
        "files %d: creation scan %.0f ms (%zu items), recheck of the unchanged list %.0f ms (%zu items), "
        "recheck / scan = %.2f\n",
        files, scan * 1e3, items, recheck * 1e3, kept, recheck / scan);
    std::fflush(stdout);
  }
  fs::remove_all(root);
  fs::remove_all(store);
  return 0;
}
