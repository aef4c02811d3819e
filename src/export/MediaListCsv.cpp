// WriteCSV: one line per item of a list, the fields the slots name.
#include "export/MediaListCsv.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "platform/ReplacingFile.h"

namespace {

// Every field is followed by a comma, the last one too. Texts go between
// double quotes as they are: a quote inside is not doubled.
void PutText(std::string* line, std::string_view text) {
  *line += '"';
  *line += text;
  *line += "\",";
}

void PutNumber(std::string* line, long long value) {
  *line += std::to_string(value);
  *line += ',';
}

// A text field: the record's code page 932 text, or the item's whole text.
void PutItemText(std::string* line, const CMediaItem& item, WholeField field, CsvTexts texts) {
  if (texts == CsvTexts::kWholeUtf8)
    PutText(line, item.WholeText(field));
  else
    PutText(line, FieldText(item.Field(field), CMediaItem::FieldSize(field)));
}

void PutField(std::string* line, std::int32_t code, const CMediaItem& item, int lineNumber, CsvTexts texts) {
  const MediaItemRecord& r = item.record;
  const StreamFacts& s = r.streamFacts;
  switch (code) {
    case CsvField::kNumber: PutNumber(line, lineNumber); break;
    case CsvField::kArtist: PutItemText(line, item, WholeField::kArtist, texts); break;
    case CsvField::kAlbum: PutItemText(line, item, WholeField::kAlbum, texts); break;
    case CsvField::kTitle: PutItemText(line, item, WholeField::kTitle, texts); break;
    case CsvField::kTrackNumber: PutNumber(line, r.trackNumber); break;
    case CsvField::kGenreName: PutItemText(line, item, WholeField::kGenreName, texts); break;
    case CsvField::kGenreCode: PutNumber(line, r.genreCode); break;
    case CsvField::kYear: PutItemText(line, item, WholeField::kYear, texts); break;
    case CsvField::kFileName: PutItemText(line, item, WholeField::kFileName, texts); break;
    case CsvField::kFolderName: PutItemText(line, item, WholeField::kFolderName, texts); break;
    case CsvField::kFullPath: PutItemText(line, item, WholeField::kFullPath, texts); break;
    case CsvField::kLayer: PutNumber(line, s.layer); break;
    case CsvField::kVersion: PutNumber(line, s.version); break;
    case CsvField::kSamplingRate: PutNumber(line, s.SamplingRateHz()); break;
    case CsvField::kBitRate: PutNumber(line, s.bitRate); break;
    case CsvField::kChannelMode: PutNumber(line, s.channelMode); break;
    case CsvField::kPlayingTime: PutNumber(line, s.playingTime); break;
    default: break;
  }
}

}  // namespace

Result WriteCSV(CMediaList& list, const char* path, const std::int32_t* slots, CsvTexts texts) {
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

Result CsvText(CMediaList& list, const std::int32_t* slots, std::string* out, CsvTexts texts) {
  CMediaItemList& items = list.items;
  if (items.header.listFlags & ListFlag::kNew) return kCsvNoItems;
  std::string& text = *out;
  text.clear();
  Result result = kResultOk;
  int lineNumber = 0;
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at) && result == kResultOk;) {
    const CMediaItem& item = items.GetNext(at);
    std::size_t slot = 0;
    for (; slot < kCsvSlotCount; ++slot) {
      const std::int32_t code = slots[slot];
      if (code == CsvField::kEnd) break;
      // An unknown code ends the export; what was written so far is kept
      // as the result of the export.
      if (code < 0 || code > CsvField::kEnd) {
        result = kCsvBadField;
        break;
      }
      PutField(&text, code, item, lineNumber, texts);
    }
    if (result != kResultOk) break;
    // Slots without the end code (a hand-edited settings file) end the line
    // after the last slot.
    text += "\r\n";
    ++lineNumber;
  }
  return result;
}
