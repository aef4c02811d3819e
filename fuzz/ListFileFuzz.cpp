// *.MLF files are outside bytes: any file must load to one of Load's
// answers without a crash, keep only whole items, and a file that loads must
// save, load again to the same items and index them.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"

namespace {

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
  static const FuzzFile file("list", ".MLF");
  if (!file.Write(data, size)) return 0;

  CMediaList list;
  const Result result = list.items.Load(file.path.c_str());
  if (!Known(result)) __builtin_trap();
  // Every stored item takes at least 225 bytes behind the 1160-byte header.
  if (list.items.GetCount() > (size > 1160 ? (size - 1160) / 225 : 0)) __builtin_trap();
  if (result != kResultOk) return 0;
  if (list.items.GetCount() != list.items.header.itemCount) __builtin_trap();
  if (list.items.Save(file.again.c_str()) != kResultOk) __builtin_trap();
  CMediaList copy;
  if (copy.items.Load(file.again.c_str()) != kResultOk || copy.items.GetCount() != list.items.GetCount())
    __builtin_trap();
  if (list.items.GetCount() > 0 && list.BuildKeyMaps() != kResultOk) __builtin_trap();
  return 0;
}
