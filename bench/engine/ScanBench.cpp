// The creation scan of 10,000 files (walk, reads, key maps, save) next to
// the bare reads of the same files, in one run; prints the times and their
// ratio. The files are made in a temporary folder first and read once so
// that both runs find them in the page cache.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/PathTools.h"
#include "base/results/MediaFileResults.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/FileQueries.h"
#include "engine/FileTool.h"
#include "platform/Drives.h"
#include "platform/posix/DriveTable.h"
#include "readers/MediaFileReader.h"
#include "support/AudioFixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 10000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Four MPEG-1 Layer III frames and an ID3v1.1 tag: ten tracks an album,
// five albums an artist.
std::string Mp3(int n) {
  return Mp3File("Title " + std::to_string(n), "Artist " + std::to_string(n / 50), "Album " + std::to_string(n / 10),
                 n % 10 + 1, n % 80);
}

}  // namespace

int main(int argc, char** argv) {
  // The readers benchmark's corpus when given (bench/make-corpus.py), else
  // small files of our own.
  const bool own = argc < 2;
  const fs::path root =
      own ? fs::temp_directory_path() / ("velmo-scan-bench-" + std::to_string(::getpid())) : fs::absolute(argv[1]);
  if (own) {
    for (int i = 0; i < kFiles; ++i) {
      const fs::path folder = root / ("album" + std::to_string(i / 10));
      if (i % 10 == 0) fs::create_directories(folder);
      std::ofstream(folder / ("track" + std::to_string(i) + ".mp3"), std::ios::binary) << Mp3(i);
    }
  }
  const fs::path store = fs::temp_directory_path() / ("velmo-scan-store-" + std::to_string(::getpid()));
  fs::create_directories(store);
  std::string folder, storeFolder;
  if (!platform::posix::DriveTable::Instance().ToWindowsPath(root.string(), &folder) ||
      !platform::posix::DriveTable::Instance().ToWindowsPath(store.string(), &storeFolder)) {
    std::fprintf(stderr, "no drive holds %s\n", root.string().c_str());
    return 1;
  }
  const std::string saveAs = storeFolder + "\\bench.MLF";

  CFileTool tool;
  tool.Create();
  std::vector<std::string> paths;
  tool.WalkFiles(folder.c_str(), "MP3", &paths);
  std::string driveRoot = DriveRoot(folder.c_str());
  AddBackslash(&driveRoot);
  VolumeRecord volume{};
  ReadVolumeRecord(driveRoot.c_str(), &volume);
  platform::Guid listId{};
  platform::CreateGuid(&listId);

  auto bareReads = [&] {
    CMediaFileReader reader;
    CMediaItem item;
    int ok = 0;
    for (const std::string& path : paths) ok += Succeeded(reader.ReadMediaFile(path.c_str(), &item, listId, volume));
    return ok;
  };
  bareReads();  // into the page cache

  // Alternating, best round of each kept.
  constexpr int kRounds = 5;
  double bare = 1e9, scan = 1e9;
  int read = 0;
  std::size_t items = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    read = bareReads();
    bare = std::min(bare, Seconds(start));

    start = std::chrono::steady_clock::now();
    CMediaList list;
    StartCreation(list, folder, nullptr, nullptr);
    JobOf(list).worker.Join();
    list.items.Save(saveAs.c_str());
    scan = std::min(scan, Seconds(start));
    items = list.items.GetCount();
  }
  // Where the difference goes: the walk, the key maps, the save.
  double walk = 0, keys = 0, save = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<JobPath>> found;
    tool.WalkFiles(folder.c_str(), {"MP3", "APE"}, &found);
    walk += Seconds(start);
    CMediaList list;
    StartCreation(list, folder, nullptr, nullptr);
    JobOf(list).worker.Join();
    start = std::chrono::steady_clock::now();
    list.BuildKeyMaps();
    keys += Seconds(start);
    start = std::chrono::steady_clock::now();
    list.items.Save(saveAs.c_str());
    save += Seconds(start);
  }
  if (own) fs::remove_all(root);
  fs::remove_all(store);
  std::printf("of which: walks %.1f ms, key maps %.1f ms, save %.1f ms\n", walk / kRounds * 1e3, keys / kRounds * 1e3,
              save / kRounds * 1e3);
  std::printf("files %zu: bare reads %.1f ms (%d read), creation scan with key maps and save %.1f ms (%zu items)\n",
              paths.size(), bare * 1e3, read, scan * 1e3, items);
  std::printf("ratio: scan / bare reads = %.2f\n", scan / bare);
  return 0;
}
