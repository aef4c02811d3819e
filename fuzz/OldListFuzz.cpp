// Version 1.5 cache files (*.MFL) are outside bytes: any file must read to
// one of ReadFile's answers without a crash, and never hold more records
// than its bytes can carry.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "export/OldMediaList.h"
#include "platform/UserMessages.h"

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
  static const std::string host = "/tmp/velmo-old-fuzz-" + std::to_string(getpid()) + ".MFL";
  static const std::string path = "C:" + host;
  std::FILE* out = std::fopen(host.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  COldMediaList list;
  const std::int32_t result = list.ReadFile(path.c_str());
  switch (result) {
    case COldMediaList::kOk:
    case COldMediaList::kFileError:
    case COldMediaList::kNotCacheFile:
    case COldMediaList::kVersion300:
    case COldMediaList::kNoRecords: break;
    default: __builtin_trap();
  }
  // A record takes at least 88 bytes behind the 1094 of the header (its
  // counted values may be shorter than their members).
  if (list.records.size() > (size > 1094 ? (size - 1094) / 88 : 0)) __builtin_trap();
  if (result == COldMediaList::kOk && list.records.empty()) __builtin_trap();
  return 0;
}
