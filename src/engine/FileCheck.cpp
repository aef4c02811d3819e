/*
 * Tells whether an item's file still matches its record, by comparing last-write times without
 * opening the tags.
 */
#include "engine/FileCheck.h"

#include "base/results/FileCheckResults.h"
#include "engine/FileQueries.h"

Result CheckFileTime(const CMediaItem& item) {
  std::uint64_t time = 0;
  if (!GetLastWriteTime(item.record.fullPath, &time)) return kFileTimeUnreadable;
  // Any difference counts, an older time as well as a newer one, and it outranks a requested
  // reread.
  if (time != item.record.lastWriteTime.Value()) return kFileTimeDiffers;
  if (item.record.flags & ItemFlag::kRereadRequested) return kFileRereadRequested;
  return kResultOk;
}
