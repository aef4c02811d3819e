// WriteM3U: the playlist of a table, one full path a line.
#include "references/RefTableM3U.h"

#include <string>
#include <vector>

#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/ReplacingFile.h"

Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed) {
  if (table.IsEmpty()) return kRefFileEmpty;
  // Paths are resolved through their lists, so a list on a removable medium
  // gives the drive it is in now. A reference not yet resolved to a list
  // names no file and is left out.
  std::string text;
  std::vector<const ItemRef*> written;
  for (const ItemRef& ref : table) {
    if (!ref.list) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    if (playableOnly && !item.IsValid()) continue;
    text += FieldText(item.record.fullPath, sizeof item.record.fullPath);
    text += "\r\n";
    written.push_back(&ref);
  }

  const int cause = platform::ReplaceFileContents(path, text.data(), text.size());
  if (cause != platform::kFileOk) {
    table.errorCause = cause;
    ReportFileError(path, cause);
    return kRefFileError;
  }
  // Plays count only once the playlist is there to be played.
  if (countAsPlayed) {
    for (const ItemRef* ref : written) {
      ref->list->items.SetModified();
      ref->position->MarkPlayed();
    }
  }
  return written.empty() ? kRefNothingWritten : kResultOk;
}
