// The whole one-file reader on outside files, through a real file so that
// the cached file reads are fuzzed too: any bytes give one of its answers
// and an item whose texts end inside their fields.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/results/MediaFileResults.h"
#include "platform/UserMessages.h"
#include "readers/MediaFileReader.h"

namespace {

class Silent : public platform::IUserMessages {
 public:
  platform::MessageAnswer Show(platform::MessageKind, const std::string&, const std::string&) override {
    return platform::MessageAnswer::kOk;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  platform::SetUserMessages(&silent);
  static const std::string host = "/tmp/velmo-media-fuzz-" + std::to_string(getpid()) + ".mp3";
  static const std::string path = "C:" + host;  // C: is the host's root
  std::FILE* out = std::fopen(host.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  CMediaFileReader reader;
  CMediaItem item;
  const Result result = reader.ReadMediaFile(path.c_str(), &item, platform::Guid{}, VolumeRecord{});
  if (result != kResultOk && result != kMediaStreamFailed) __builtin_trap();
  const MediaItemRecord& r = item.record;
  for (const char* field : {r.title, r.artist, r.album, r.year, r.comment, r.genreName})
    if (strnlen(field, MediaItemRecord::kTextSize) >= MediaItemRecord::kTextSize) __builtin_trap();
  if (result == kResultOk && (r.flags & ItemFlag::kReadComplete) == 0) __builtin_trap();
  return 0;
}
