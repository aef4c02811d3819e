// *.MLF files are outside bytes: any file must load to one of Load's
// answers without a crash, keep only whole items, and a file that loads must
// save, load again to the same items and index them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/MediaList.h"
#include "catalogue/results/ListFileResults.h"
#include "platform/UserMessages.h"

namespace {

class Silent : public platform::IUserMessages {
 public:
  platform::MessageAnswer Show(platform::MessageKind, const std::string&, const std::string&) override {
    return platform::MessageAnswer::kOk;
  }
};

bool Known(Result result) {
  switch (result) {
    case kResultOk:
    case kListFileError:
    case kListBadMagic:
    case kListBadHeaderSize:
    case kListBadVersion:
    case kListItemBadVersion:
    case kListItemBadMagic:
    case kListItemRefusedFlag:
    case kListItemOther: return true;
    default: return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  platform::SetUserMessages(&silent);
  static const std::string host = "/tmp/velmo-list-fuzz-" + std::to_string(getpid());
  static const std::string path = "C:" + host + ".MLF";  // C: is the host's root
  static const std::string again = "C:" + host + "-again.MLF";
  std::FILE* out = std::fopen((host + ".MLF").c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  CMediaList list;
  const Result result = list.items.Load(path.c_str());
  if (!Known(result)) __builtin_trap();
  // Every stored item takes at least 225 bytes behind the 1160-byte header.
  if (list.items.GetCount() > (size > 1160 ? (size - 1160) / 225 : 0)) __builtin_trap();
  if (result != kResultOk) return 0;
  if (list.items.GetCount() != list.items.header.itemCount) __builtin_trap();
  if (list.items.Save(again.c_str()) != kResultOk) __builtin_trap();
  CMediaList copy;
  if (copy.items.Load(again.c_str()) != kResultOk || copy.items.GetCount() != list.items.GetCount()) __builtin_trap();
  if (list.items.GetCount() > 0 && list.BuildKeyMaps() != kResultOk) __builtin_trap();
  return 0;
}
