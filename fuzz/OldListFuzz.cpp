// Version 1.5 cache files (*.MFL) are outside bytes: any file must read to
// one of ReadFile's answers without a crash, and never hold more records
// than its bytes can carry.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "export/OldMediaList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("old", ".MFL");
  if (!file.Write(data, size)) return 0;

  COldMediaList list;
  const std::int32_t result = list.ReadFile(file.path.c_str());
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
