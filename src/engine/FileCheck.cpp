/*
 * Checks an item's file against its record by last-write time alone, going by the whole path when
 * the item keeps one.
 */
#include "engine/FileCheck.h"

#include "base/results/FileCheckResults.h"
#include "engine/FileQueries.h"
#include "platform/File.h"

Result CheckFileTime(const CMediaItem& item) {
  std::uint64_t time = 0;
  const bool read = item.HasWholeText(WholeField::kFullPath)
                        ? platform::QueryLastWriteTime(platform::WholePath{item.WholeText(WholeField::kFullPath)},
                                                       &time) == platform::kFileOk
                        : GetLastWriteTime(item.record.fullPath, &time);
  if (!read) return kFileTimeUnreadable;
  if (time != item.record.lastWriteTime.Value()) return kFileTimeDiffers;
  // Tested last, so a changed time is reported as such even when a reread was asked for.
  if (item.record.flags & ItemFlag::kRereadRequested) return kFileRereadRequested;
  return kResultOk;
}
