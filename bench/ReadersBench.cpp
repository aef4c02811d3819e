// Reads a list of audio files one way and reports the time it took:
//   readers_bench floor|velmodex|taglib LISTFILE [ROUNDS]
// LISTFILE holds one host path a line. Each round reads every file once;
// the best round is reported as "MODE files seconds files/s checksum". The
// checksum (a sum over what was read) keeps the work from being optimised
// away and lets runs be compared.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include "platform/posix/DriveTable.h"
#include "readers/MediaFileReader.h"

namespace {

// What the cheapest possible reader must do: open, size and time, the first
// 4 KiB, the last 128 bytes, close.
std::uint64_t Floor(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  std::uint64_t sum = 0;
  if (fstat(fd, &st) == 0) {
    unsigned char head[4096], tail[128];
    const ssize_t got = read(fd, head, sizeof head);
    const ssize_t end = st.st_size >= 128 ? pread(fd, tail, sizeof tail, st.st_size - 128) : 0;
    sum = static_cast<std::uint64_t>(st.st_size) + static_cast<std::uint64_t>(st.st_mtime) + (got > 0 ? head[0] : 0) +
          (end > 0 ? tail[0] : 0);
  }
  close(fd);
  return sum;
}

std::uint64_t Velmodex(const std::string& path, CMediaFileReader* reader) {
  CMediaItem item;
  reader->ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{});
  const MediaItemRecord& r = item.record;
  return r.streamFacts.playingTime + r.streamFacts.bitRate + static_cast<std::uint32_t>(r.trackNumber) +
         static_cast<unsigned char>(r.title[0]);
}

std::uint64_t Taglib(const std::string& path) {
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  if (file.isNull()) return 0;
  std::uint64_t sum = 0;
  if (const TagLib::Tag* tag = file.tag()) {
    sum += tag->title().size() + tag->artist().size() + tag->album().size() + tag->comment().size() +
           tag->genre().size() + tag->year() + tag->track();
  }
  if (const TagLib::AudioProperties* properties = file.audioProperties())
    sum += static_cast<std::uint64_t>(properties->lengthInSeconds() + properties->bitrate());
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: readers_bench floor|velmodex|taglib LISTFILE [ROUNDS]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int rounds = argc > 3 ? std::stoi(argv[3]) : 1;
  std::vector<std::string> hosts;
  std::ifstream list(argv[2]);
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) hosts.push_back(line);

  // The program's own paths are made before the clock starts, as the scan
  // has them from its walk.
  std::vector<std::string> paths = hosts;
  if (mode == "velmodex") {
    for (std::string& path : paths)
      if (!platform::posix::DriveTable::Instance().ToWindowsPath(std::string(path), &path)) return 1;
  } else if (mode != "floor" && mode != "taglib") {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
  }

  CMediaFileReader reader;
  double best = 0;
  std::uint64_t checksum = 0;
  for (int round = 0; round < rounds; ++round) {
    std::uint64_t sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : paths) {
      if (mode == "floor") {
        sum += Floor(path);
      } else if (mode == "velmodex") {
        sum += Velmodex(path, &reader);
      } else {
        sum += Taglib(path);
      }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (round == 0 || seconds < best) best = seconds;
    checksum = sum;
  }
  std::printf("%s %zu %.4f %.0f %llu\n", mode.c_str(), paths.size(), best, best > 0 ? paths.size() / best : 0.0,
              static_cast<unsigned long long>(checksum));
  return 0;
}
