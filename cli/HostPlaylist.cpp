/*
 * Turns a reference table into playlist text in one pass, in table order, and words the warnings
 * for what had to stay out. HostPlaylist only collects the names and the count; nothing is printed
 * until the caller hands both to ReportLeftOut.
 */
#include "HostPlaylist.h"

#include <cstdio>

#include "Host.h"
#include "base/TextField.h"
#include "catalogue/MediaList.h"
#include "references/RefTableM3U.h"

namespace {

// A name on one line of a message: each line break as "\r" or "\n".
std::string EscapedLine(const std::string& name) {
  std::string out;
  for (const char c : name) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

}  // namespace

std::string HostPlaylist(const CRefTable& table, int* unnamed, std::vector<std::string>* broken,
                         std::vector<const ItemRef*>* written) {
  // The count starts afresh on each call, while *broken and *written are appended to, so a caller
  // wanting only this table's names passes them empty.
  std::string text;
  *unnamed = 0;
  for (const ItemRef& ref : table) {
    // A reference without a list has no item to look up; it is skipped and not counted as unnamed.
    if (!ref.list) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    const std::string host =
        item.HasWholeText(WholeField::kFullPath)
            ? HostPathOfWhole(item.WholeText(WholeField::kFullPath))
            : HostPathOf(std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
    if (host.empty()) {
      ++*unnamed;
      continue;
    }
    // One name must stay one line: "a\nb" would read back as two entries.
    if (HasLineBreak(host)) {
      broken->push_back(host);
      continue;
    }
    text += host + "\n";
    if (written) written->push_back(&ref);
  }
  return text;
}

void ReportLeftOut(const char* command, const std::vector<std::string>& broken, int unnamed) {
  for (const std::string& name : broken)
    std::fprintf(stderr, "velmodex-cli %s: %s: a name with a line break cannot be a playlist line; left out\n", command,
                 EscapedLine(name).c_str());
  if (unnamed > 0)
    std::fprintf(stderr, "velmodex-cli %s: %d files are on no drive of the drive table and were left out\n", command,
                 unnamed);
}
