// The whole creation scan of a folder (walk, reads, items, key maps, list
// saved, with a listener that answers every file as the CLI's does) next to
// the floor of the same work: a walk, then N threads that each take the next
// file, open it, read 4 KiB at its head and 128 bytes at its tail and close
// it. The runs are interleaved round by round (the order turns each round)
// and the medians are printed with each floor's ratio to the scan.
//   bench_engine_floor FOLDER [--cold] [--rounds R] [--threads 1,4,8,16]
//   bench_engine_floor FOLDER --memory
//   bench_engine_floor FOLDER --floor N
// --cold drops the page cache (as root) before every run; --memory makes one
// scan and prints the memory it held beyond its list; --floor runs the floor
// once on N threads and prints its checksum, a process to time against
// `velmodex-cli scan FOLDER` as a whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/MediaList.h"
#include "engine/CreationScan.h"
#include "engine/EngineJob.h"
#include "platform/Processors.h"
#include "platform/posix/DriveTable.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool DropCaches() {
  ::sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3\n";
  drop.flush();
  return static_cast<bool>(drop);
}

// The walk of the floor: the MP3 files under folder, each folder's entries
// in name order as the scan's walk takes them.
void Walk(const std::string& folder, std::vector<std::string>* paths) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> files, folders;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const std::size_t length = std::strlen(name);
    if (entry->d_type == DT_DIR)
      folders.push_back(folder + "/" + name);
    else if (length > 4 && strcasecmp(name + length - 4, ".mp3") == 0)
      files.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  paths->insert(paths->end(), files.begin(), files.end());
  for (const std::string& sub : folders) Walk(sub, paths);
}

std::uint64_t ReadFloor(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  std::uint64_t sum = 0;
  if (::fstat(fd, &st) == 0) {
    unsigned char head[4096], tail[128];
    const ssize_t got = ::read(fd, head, sizeof head);
    const ssize_t end = st.st_size >= 128 ? ::pread(fd, tail, sizeof tail, st.st_size - 128) : 0;
    sum = static_cast<std::uint64_t>(st.st_size) + (got > 0 ? head[0] : 0) + (end > 0 ? tail[0] : 0);
  }
  ::close(fd);
  return sum;
}

std::uint64_t Floor(const std::string& folder, unsigned threads) {
  std::vector<std::string> paths;
  Walk(folder, &paths);
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> total{0};
  auto work = [&] {
    std::uint64_t sum = 0;
    for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) sum += ReadFloor(paths[i]);
    total += sum;
  };
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return total;
}

// Answers every event with "go on", as the CLI's listener does.
class GoOn : public IEngineListener {
 public:
  int Event(int, const EngineEventRecord&) override { return EngineAnswer::kGoOn; }
  void Done(int, const EngineEventRecord&) override {}
};

// The list is saved as the CLI saves it, its records written as the files
// are read; saveAs must not be there (a save takes only a free name).
std::size_t Scan(const std::string& folder, const std::string& saveAs) {
  CMediaList list;
  GoOn listener;
  CMediaItemList::SaveAhead ahead(saveAs.substr(0, saveAs.rfind('\\')));
  if (!StartCreation(list, folder, &listener, &listener, {}, false, &ahead)) return 0;
  JobOf(list).worker.Join();
  if (list.items.Save(saveAs.c_str(), &ahead) != 0) std::fprintf(stderr, "the list was not saved\n");
  return list.items.GetCount();
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKib(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, std::strlen(key), key) == 0 && line[std::strlen(key)] == ':')
      return std::stol(line.substr(std::strlen(key) + 1));
  return -1;
}

// One scan: what the process holds with the list afterwards against its
// peak during the scan; the difference is what the scan held besides the
// list (the read-ahead, the walk's paths).
int Memory(const std::string& folder) {
  const long before = StatusKib("VmRSS");
  CMediaList list;
  GoOn listener;
  if (!StartCreation(list, folder, &listener, &listener)) return 1;
  JobOf(list).worker.Join();
  const long held = StatusKib("VmRSS"), peak = StatusKib("VmHWM");
  std::printf(
      "memory: %zu items; before the scan %ld KiB, with the list %ld KiB (+%ld), peak %ld KiB (+%ld);\n"
      "the scan's own peak above its list: %ld KiB\n",
      list.items.GetCount(), before, held, held - before, peak, peak - before, peak - held);
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr, "usage: bench_engine_floor FOLDER [--cold] [--rounds R] [--threads 1,4,8,16] | --memory | --floor N\n");
    return 2;
  }
  const std::string host = fs::absolute(argv[1]).lexically_normal().string();
  bool cold = false, memory = false;
  int rounds = 5;
  unsigned floorOnly = 0;
  std::vector<unsigned> counts{1, 4, 8, 16};
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cold") {
      cold = true;
    } else if (arg == "--memory") {
      memory = true;
    } else if (arg == "--floor" && i + 1 < argc) {
      floorOnly = static_cast<unsigned>(std::stoul(argv[++i]));
    } else if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::stoi(argv[++i]);
    } else if (arg == "--threads" && i + 1 < argc) {
      counts.clear();
      std::stringstream list(argv[++i]);
      for (std::string n; std::getline(list, n, ',');) counts.push_back(static_cast<unsigned>(std::stoul(n)));
    }
  }
  if (floorOnly > 0) {
    std::printf("%llu\n", static_cast<unsigned long long>(Floor(host, floorOnly) % 1000));
    return 0;
  }
  const fs::path store = fs::temp_directory_path() / ("velmo-floor-store-" + std::to_string(::getpid()));
  fs::create_directories(store);
  std::string folder, storeFolder;
  if (!platform::posix::DriveTable::Instance().ToWindowsPath(std::string(host), &folder) ||
      !platform::posix::DriveTable::Instance().ToWindowsPath(store.string(), &storeFolder)) {
    std::fprintf(stderr, "no drive holds %s\n", host.c_str());
    return 1;
  }
  const std::string saveAs = storeFolder + "\\bench.MLF";
  if (memory) {
    fs::remove_all(store);
    return Memory(folder);
  }
  if (cold && !DropCaches()) {
    std::fprintf(stderr, "cannot drop the page cache (not root?)\n");
    return 1;
  }

  // Mode 0 is the scan, mode k the floor on counts[k - 1] threads.
  const std::size_t modes = counts.size() + 1;
  std::vector<std::vector<double>> times(modes);
  std::size_t items = 0;
  std::uint64_t check = 0;
  if (!cold) Floor(host, 1), Scan(folder, saveAs), fs::remove(store / "bench.MLF");  // into the page cache
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t step = 0; step < modes; ++step) {
      const std::size_t mode = (step + static_cast<std::size_t>(round)) % modes;
      if (cold) DropCaches();
      const auto start = std::chrono::steady_clock::now();
      if (mode == 0)
        items = Scan(folder, saveAs);
      else
        check += Floor(host, counts[mode - 1]);
      times[mode].push_back(Seconds(start));
      fs::remove(store / "bench.MLF");
    }
  }
  fs::remove_all(store);
  const double scan = Median(times[0]);
  std::printf("%s cache, %zu items, median of %d rounds, %u cores (checksum %llu)\n", cold ? "cold" : "warm", items,
              rounds, platform::UsableProcessors(), static_cast<unsigned long long>(check % 1000));
  std::printf("scan            %8.1f ms\n", scan * 1e3);
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const double floor = Median(times[k + 1]);
    std::printf("floor %2u thr    %8.1f ms   scan / floor = %.2f\n", counts[k], floor * 1e3, scan / floor);
  }
  return 0;
}
