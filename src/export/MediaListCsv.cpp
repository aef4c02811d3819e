// WriteCSV: one line per item of a list, the fields the slots name.
#include "export/MediaListCsv.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "platform/ReplacingFile.h"

namespace {

// One line as it is made: in the program's form every field is followed by
// a comma, the last one too, and texts go between double quotes as they are
// (a quote inside is not doubled); in RFC 4180's commas only between fields,
// and a text quoted only where it needs it, its quotes doubled.
struct LineWriter {
  std::string* text;
  bool rfc4180;
  bool first = true;

  void Separate() {
    if (rfc4180 && !first) *text += ',';
    first = false;
  }
  void Text(std::string_view value) {
    Separate();
    const bool quoted = !rfc4180 || value.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) *text += '"';
    for (const char c : value) {
      if (c == '"' && rfc4180) *text += '"';
      *text += c;
    }
    if (quoted) *text += '"';
    if (!rfc4180) *text += ',';
  }
  void Number(long long value) {
    Separate();
    *text += std::to_string(value);
    if (!rfc4180) *text += ',';
  }
};

// A text field: the record's code page 932 text, or the item's whole text.
void PutItemText(LineWriter* line, const CMediaItem& item, WholeField field, CsvTexts texts) {
  if (texts == CsvTexts::kWholeUtf8)
    line->Text(item.WholeText(field));
  else
    line->Text(FieldText(item.Field(field), CMediaItem::FieldSize(field)));
}

void PutField(LineWriter* line, std::int32_t code, const CMediaItem& item, int lineNumber, CsvTexts texts) {
  const MediaItemRecord& r = item.record;
  const StreamFacts& s = r.streamFacts;
  switch (code) {
    case CsvField::kNumber: line->Number(lineNumber); break;
    case CsvField::kArtist: PutItemText(line, item, WholeField::kArtist, texts); break;
    case CsvField::kAlbum: PutItemText(line, item, WholeField::kAlbum, texts); break;
    case CsvField::kTitle: PutItemText(line, item, WholeField::kTitle, texts); break;
    case CsvField::kTrackNumber: line->Number(r.trackNumber); break;
    case CsvField::kGenreName: PutItemText(line, item, WholeField::kGenreName, texts); break;
    case CsvField::kGenreCode: line->Number(r.genreCode); break;
    case CsvField::kYear: PutItemText(line, item, WholeField::kYear, texts); break;
    case CsvField::kFileName: PutItemText(line, item, WholeField::kFileName, texts); break;
    case CsvField::kFolderName: PutItemText(line, item, WholeField::kFolderName, texts); break;
    case CsvField::kFullPath: PutItemText(line, item, WholeField::kFullPath, texts); break;
    case CsvField::kLayer: line->Number(s.layer); break;
    case CsvField::kVersion: line->Number(s.version); break;
    case CsvField::kSamplingRate: line->Number(s.SamplingRateHz()); break;
    case CsvField::kBitRate: line->Number(s.bitRate); break;
    case CsvField::kChannelMode: line->Number(s.channelMode); break;
    case CsvField::kPlayingTime: line->Number(s.playingTime); break;
    default: break;
  }
}

}  // namespace

namespace {

template <typename Path>
Result WriteCsvTo(CMediaList& list, const Path& path, const std::int32_t* slots, CsvTexts texts) {
  std::string text;
  const Result result = CsvText(list, slots, &text, texts);
  if (result == kCsvNoItems) return result;
  const int cause = platform::ReplaceFileContents(path, text.data(), text.size());
  if (cause != platform::kFileOk) {
    list.items.lastFileError = cause;
    return kListFileError;
  }
  return result;
}

}  // namespace

Result WriteCSV(CMediaList& list, const char* path, const std::int32_t* slots, CsvTexts texts) {
  return WriteCsvTo(list, std::string(path), slots, texts);
}

Result WriteCSV(CMediaList& list, const platform::WholePath& path, const std::int32_t* slots, CsvTexts texts) {
  return WriteCsvTo(list, path, slots, texts);
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string text;
  LineWriter line{&text, true};
  for (const std::string& field : fields) line.Text(field);
  return text + "\r\n";
}

Result CsvText(CMediaList& list, const std::int32_t* slots, std::string* out, CsvTexts texts, CsvHostPath hostPath) {
  CMediaItemList& items = list.items;
  if (items.header.listFlags & ListFlag::kNew) return kCsvNoItems;
  std::string& text = *out;
  text.clear();
  Result result = kResultOk;
  int lineNumber = 0;
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at) && result == kResultOk;) {
    const CMediaItem& item = items.GetNext(at);
    LineWriter line{&text, texts == CsvTexts::kWholeUtf8};
    for (std::size_t slot = 0; slot < kCsvSlotCount; ++slot) {
      const std::int32_t code = slots[slot];
      if (code == CsvField::kEnd) break;
      if (code == kCsvHostPathField && hostPath && texts == CsvTexts::kWholeUtf8) {
        line.Text(hostPath(item));
        continue;
      }
      // An unknown code ends the export; what was written so far is kept
      // as the result of the export.
      if (code < 0 || code > CsvField::kEnd) {
        result = kCsvBadField;
        break;
      }
      PutField(&line, code, item, lineNumber, texts);
    }
    if (result != kResultOk) break;
    // Slots without the end code (a hand-edited settings file) end the line
    // after the last slot.
    text += "\r\n";
    ++lineNumber;
  }
  return result;
}
