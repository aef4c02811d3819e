// The creation scan of a corpus of every coding (bench/make-corpus.py
// mixed) against that of the MP3 corpus of the same file count (make-corpus
// corpus), both with the other formats on, as the program scans by default:
// walk, reads, key maps, the list saved. Alternating rounds, the order
// turning each round; prints the medians and their ratio. Then the bare
// reads of each extension's files on one thread (one CMediaFileReader,
// paths from a walk made before the clock starts), best of the rounds, in
// microseconds a file: where a difference comes from.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <map>

#include "base/PathTools.h"
#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "engine/FileTool.h"
#include "platform/posix/DriveTable.h"
#include "readers/AudioFile.h"
#include "readers/MediaFileReader.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Corpus {
  std::string folder;  // the program's path
  std::vector<double> times;
  std::size_t items = 0;
};

// One whole scan as the tool makes it: its time, and the items it gave.
double Scan(Corpus& corpus, const std::string& saveAs) {
  const auto start = std::chrono::steady_clock::now();
  CMediaList list;
  StartCreation(list, corpus.folder, nullptr, nullptr, {}, true);
  JobOf(list).worker.Join();
  list.items.Save(saveAs.c_str());
  const double took = Seconds(start);
  corpus.items = list.items.GetCount();
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_engine_mixed MP3_CORPUS MIXED_CORPUS [--rounds R]\n");
    return 2;
  }
  int rounds = 9;
  for (int i = 3; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  auto& drives = platform::posix::DriveTable::Instance();
  Corpus mp3, mixed;
  const fs::path store = fs::temp_directory_path() / ("velmo-mixed-store-" + std::to_string(::getpid()));
  fs::create_directories(store);
  std::string storeFolder;
  if (!drives.ToWindowsPath(fs::absolute(argv[1]).string(), &mp3.folder) ||
      !drives.ToWindowsPath(fs::absolute(argv[2]).string(), &mixed.folder) ||
      !drives.ToWindowsPath(store.string(), &storeFolder)) {
    std::fprintf(stderr, "no drive holds the folders\n");
    return 1;
  }
  const std::string saveAs = storeFolder + "\\bench.MLF";
  Scan(mp3, saveAs);  // both into the page cache
  Scan(mixed, saveAs);
  for (int round = 0; round < rounds; ++round) {
    Corpus& first = round % 2 ? mixed : mp3;
    Corpus& second = round % 2 ? mp3 : mixed;
    first.times.push_back(Scan(first, saveAs));
    second.times.push_back(Scan(second, saveAs));
  }
  fs::remove_all(store);
  const double a = Median(mp3.times), b = Median(mixed.times);
  std::printf("MP3 corpus: %zu items, scan %.1f ms; mixed corpus: %zu items, scan %.1f ms (medians of %d)\n", mp3.items,
              a * 1e3, mixed.items, b * 1e3, rounds);
  std::printf("ratio: mixed / MP3 = %.2f\n", b / a);

  // Bare reads by extension, over both corpora's files.
  std::map<std::string, std::vector<std::string>> byExtension;
  for (const Corpus* corpus : {&mp3, &mixed}) {
    CFileTool tool;
    std::vector<const char*> extensions{"MP3"};
    for (const char* extension : readers::kAudioFileExtensions) extensions.push_back(extension);
    std::vector<std::vector<JobPath>> found;
    tool.WalkFiles(corpus->folder.c_str(), extensions, &found);
    for (std::size_t i = 0; i < found.size(); ++i)
      for (const JobPath& path : found[i])
        byExtension[std::string(corpus == &mp3 ? "corpus " : "mixed ") + extensions[i]].push_back(path.path);
  }
  CMediaFileReader reader;
  reader.otherFormats = true;
  CMediaItem item;
  for (const auto& [name, paths] : byExtension) {
    double best = 1e9;
    int ok = 0;
    for (int round = 0; round < rounds; ++round) {
      ok = 0;
      const auto start = std::chrono::steady_clock::now();
      for (const std::string& path : paths)
        ok += Succeeded(reader.ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{}));
      best = std::min(best, Seconds(start));
    }
    std::printf("bare reads, %s: %zu files (%d read), %.2f us a file\n", name.c_str(), paths.size(), ok,
                best / static_cast<double>(paths.size()) * 1e6);
  }
  return mp3.items == mixed.items ? 0 : 1;
}
