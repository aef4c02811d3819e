// WriteM3U: the playlist of a table, one full path a line.
#include "references/RefTableM3U.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/ReplacingFile.h"
#include "platform/UserMessages.h"

namespace {

// Paths named in the message before the rest are only counted.
constexpr std::size_t kNamedPaths = 10;

}  // namespace

bool HasLineBreak(std::string_view path) { return path.find_first_of("\r\n") != std::string_view::npos; }

std::string LineBreakPathsMessage(const std::vector<std::string>& paths) {
  std::string text = "改行を含むﾊﾟｽはM3Uﾌｧｲﾙの1行に書けないため、次のﾌｧｲﾙを除きました。";
  for (std::size_t i = 0; i < paths.size() && i < kNamedPaths; ++i) {
    text += "\n";
    // Shown on one line, each break as the two characters that name it.
    for (const char c : paths[i]) text += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  }
  if (paths.size() > kNamedPaths) text += "\nほか " + std::to_string(paths.size() - kNamedPaths) + " 件";
  return text;
}

Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed) {
  if (table.IsEmpty()) return kRefFileEmpty;
  // Paths are resolved through their lists, so a list on a removable medium
  // gives the drive it is in now. A reference not yet resolved to a list
  // names no file and is left out; so is a path with a line break, which
  // would be read as two lines, each naming no file.
  std::string text;
  std::vector<const ItemRef*> written;
  std::vector<std::string> refused;
  for (const ItemRef& ref : table) {
    if (!ref.list) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    if (playableOnly && !item.IsValid()) continue;
    const std::string_view line = FieldText(item.record.fullPath, sizeof item.record.fullPath);
    if (HasLineBreak(line)) {
      refused.emplace_back(line);
      continue;
    }
    text += line;
    text += "\r\n";
    written.push_back(&ref);
  }

  const int cause = platform::ReplaceFileContents(path, text.data(), text.size());
  if (cause != platform::kFileOk) {
    table.errorCause = cause;
    ReportFileError(path, cause);
    return kRefFileError;
  }
  if (!refused.empty()) platform::ShowMessage(platform::MessageKind::kWarning, LineBreakPathsMessage(refused));
  // Plays count only once the playlist is there to be played.
  if (countAsPlayed) {
    for (const ItemRef* ref : written) {
      ref->list->items.SetModified();
      ref->position->MarkPlayed();
    }
  }
  return written.empty() ? kRefNothingWritten : kResultOk;
}
