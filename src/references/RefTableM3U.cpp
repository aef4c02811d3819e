// WriteM3U: the playlist of a table, one full path a line.
#include "references/RefTableM3U.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/TextField.h"
#include "base/results/RefFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/CodePage.h"
#include "platform/ReplacingFile.h"
#include "platform/UserMessages.h"
#include "platform/WholePath.h"

namespace {

// Paths named in the message before the rest are only counted.
constexpr std::size_t kNamedPaths = 10;

// Each item WriteM3U writes, in order. Paths are resolved through their
// lists, so a list on a removable medium gives the drive it is in now. A
// reference not yet resolved to a list names no file and is left out.
void EachWritten(const CRefTable& table, bool playableOnly,
                 const std::function<void(const ItemRef&, const CMediaItem&)>& take) {
  for (const ItemRef& ref : table) {
    if (!ref.list) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    if (playableOnly && !item.IsValid()) continue;
    take(ref, item);
  }
}

std::string LineOf(const CMediaItem& item, M3uText text) {
  const bool whole = item.HasWholeText(WholeField::kFullPath);
  if (text == M3uText::kWholeUtf8) return item.WholeText(WholeField::kFullPath);
  std::string shortPath;
  if (whole && platform::ShortPathCp932(item.WholeText(WholeField::kFullPath), &shortPath)) return shortPath;
  return std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath));
}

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

namespace {

// The lines WriteM3U writes; each written item's reference goes to written
// when given, each path left out for its line break to refused.
std::string Lines(const CRefTable& table, bool playableOnly, M3uText text, std::vector<const ItemRef*>* written,
                  std::vector<std::string>* refused) {
  std::string lines;
  // A path with a line break would be read as two lines, each naming no
  // file: it is left out, and the user told which.
  EachWritten(table, playableOnly, [&](const ItemRef& ref, const CMediaItem& item) {
    const std::string line = LineOf(item, text);
    if (HasLineBreak(line)) {
      refused->emplace_back(FieldText(item.record.fullPath, sizeof item.record.fullPath));
      return;
    }
    lines += line;
    lines += "\r\n";
    if (written) written->push_back(&ref);
  });
  return lines;
}

}  // namespace

std::string M3uLines(const CRefTable& table, M3uText text, std::vector<std::string>* refused) {
  return Lines(table, false, text, nullptr, refused);
}

namespace {

// The file of WriteM3U by either form of its path; a failure is told with
// the path as the user chose it.
template <typename Path>
Result WriteM3uTo(CRefTable& table, const Path& path, bool playableOnly, bool countAsPlayed, M3uText text) {
  if (table.IsEmpty()) return kRefFileEmpty;
  std::vector<const ItemRef*> written;
  std::vector<std::string> refused;
  const std::string lines = Lines(table, playableOnly, text, &written, &refused);

  const int cause = platform::ReplaceFileContents(path, lines.data(), lines.size());
  if (cause != platform::kFileOk) {
    table.errorCause = cause;
    if constexpr (std::is_same_v<Path, platform::WholePath>) {
      platform::ShowWholeMessage(platform::MessageKind::kError,
                                 path.text + platform::Cp932ToUtf8(FileErrorText(std::string(), cause)));
    } else {
      ReportFileError(path, cause);
    }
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

}  // namespace

Result WriteM3U(CRefTable& table, const char* path, bool playableOnly, bool countAsPlayed, M3uText text) {
  return WriteM3uTo(table, std::string(path), playableOnly, countAsPlayed, text);
}

Result WriteM3U(CRefTable& table, const platform::WholePath& path, bool playableOnly, bool countAsPlayed,
                M3uText text) {
  return WriteM3uTo(table, path, playableOnly, countAsPlayed, text);
}

bool M3uHasWholePaths(const CRefTable& table, bool playableOnly) {
  bool found = false;
  EachWritten(table, playableOnly, [&](const ItemRef&, const CMediaItem& item) {
    found = found || item.HasWholeText(WholeField::kFullPath);
  });
  return found;
}

std::vector<std::string> M3uPathsWithoutCp932Form(const CRefTable& table, bool playableOnly) {
  std::vector<std::string> paths;
  EachWritten(table, playableOnly, [&](const ItemRef&, const CMediaItem& item) {
    if (!item.HasWholeText(WholeField::kFullPath)) return;
    std::string whole = item.WholeText(WholeField::kFullPath), shortPath;
    if (!platform::ShortPathCp932(whole, &shortPath)) paths.push_back(std::move(whole));
  });
  return paths;
}
