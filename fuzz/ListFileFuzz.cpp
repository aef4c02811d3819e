// *.MLF files are outside bytes: any file must load to one of Load's
// answers without a crash, keep only whole items, and a file that loads must
// save, load again to the same items and index them.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "platform/File.h"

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

// An item's record as the file keeps it: each text up to its first zero.
MediaItemRecord Stored(CMediaItem item) {
  item.ClearTextTails();
  MediaItemRecord& r = item.record;
  for (char* path : {r.fullPath, r.fileName, r.folderName}) {
    const std::size_t length = strnlen(path, MediaItemRecord::kPathSize);
    std::memset(path + length, 0, MediaItemRecord::kPathSize - length);
  }
  return r;
}

bool SameItems(CMediaItemList& one, CMediaItemList& other) {
  if (one.GetCount() != other.GetCount()) return false;
  for (ItemPosition a = one.GetHeadPosition(), b = other.GetHeadPosition(); !one.IsEnd(a); ++a, ++b) {
    const MediaItemRecord x = Stored(*a), y = Stored(*b);
    if (std::memcmp(&x, &y, sizeof x) != 0) return false;
  }
  return true;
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
  // A list saves elsewhere only where no file is: the last input's copy goes.
  platform::RemoveFile(file.again.c_str());
  if (list.items.Save(file.again.c_str()) != kResultOk) __builtin_trap();
  CMediaList copy;
  if (copy.items.Load(file.again.c_str()) != kResultOk || !SameItems(copy.items, list.items)) __builtin_trap();
  if (list.items.GetCount() > 0 && list.BuildKeyMaps() != kResultOk) __builtin_trap();
  return 0;
}
