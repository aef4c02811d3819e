// WriteCSV: one line per item of a list, the fields the slots name.
#include "export/MediaListCsv.h"

#include <cstdio>
#include <string>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "platform/ReplacingFile.h"

namespace {

// Every field is followed by a comma, the last one too. Texts go between
// double quotes as they are: a quote inside is not doubled.
void PutText(std::string* line, const char* field, std::size_t size) {
  *line += '"';
  *line += FieldText(field, size);
  *line += "\",";
}

void PutNumber(std::string* line, long long value) {
  *line += std::to_string(value);
  *line += ',';
}

void PutField(std::string* line, std::int32_t code, const MediaItemRecord& r, int lineNumber) {
  const StreamFacts& s = r.streamFacts;
  switch (code) {
    case CsvField::kNumber: PutNumber(line, lineNumber); break;
    case CsvField::kArtist: PutText(line, r.artist, sizeof r.artist); break;
    case CsvField::kAlbum: PutText(line, r.album, sizeof r.album); break;
    case CsvField::kTitle: PutText(line, r.title, sizeof r.title); break;
    case CsvField::kTrackNumber: PutNumber(line, r.trackNumber); break;
    case CsvField::kGenreName: PutText(line, r.genreName, sizeof r.genreName); break;
    case CsvField::kGenreCode: PutNumber(line, r.genreCode); break;
    case CsvField::kYear: PutText(line, r.year, sizeof r.year); break;
    case CsvField::kFileName: PutText(line, r.fileName, sizeof r.fileName); break;
    case CsvField::kFolderName: PutText(line, r.folderName, sizeof r.folderName); break;
    case CsvField::kFullPath: PutText(line, r.fullPath, sizeof r.fullPath); break;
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

Result WriteCSV(CMediaList& list, const char* path, const std::int32_t* slots) {
  std::string text;
  const Result result = CsvText(list, slots, &text);
  if (result == kCsvNoItems) return result;
  const int cause = platform::ReplaceFileContents(path, text.data(), text.size());
  if (cause != platform::kFileOk) {
    list.items.lastFileError = cause;
    return kListFileError;
  }
  return result;
}

Result CsvText(CMediaList& list, const std::int32_t* slots, std::string* out) {
  CMediaItemList& items = list.items;
  if (items.header.listFlags & ListFlag::kNew) return kCsvNoItems;
  std::string& text = *out;
  text.clear();
  Result result = kResultOk;
  int lineNumber = 0;
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at) && result == kResultOk;) {
    const MediaItemRecord& r = items.GetNext(at).record;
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
      PutField(&text, code, r, lineNumber);
    }
    if (result != kResultOk) break;
    // Slots without the end code (a hand-edited settings file) end the line
    // after the last slot.
    text += "\r\n";
    ++lineNumber;
  }
  return result;
}
