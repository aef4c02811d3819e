/*
 * Turns an item's record into the texts of list cells and converts between the stored column
 * layout and the columns on screen. CellText makes the code page 932 text, with a leading mark on
 * right-aligned types, and ShownText takes that mark off. WholeCellText and KeptCellText go
 * through WholeFieldOfColumn to prefer the item's whole text. LayoutColumns reads the settings'
 * entries into columns, and StoreLayout writes order and widths back into the same entries.
 */
#include "listview/ListColumns.h"

#include <cstdio>
#include <cstring>

#include "base/TextField.h"
#include "platform/CodePage.h"
#include "readers/AudioFile.h"

namespace {

// Indexed by column type, so the order must follow the ColumnType codes; the assertion below
// checks only the number of captions.
const char* const kCaptions[] = {
    "",              // end
    "ﾄﾗｯｸ名",        // title
    "ｱﾙﾊﾞﾑ名",       // album
    "ﾄﾗｯｸ番号",      // track number
    "ｱｰﾃｨｽﾄ名",      // artist
    "ｼﾞｬﾝﾙ名",       // genre
    "ｺﾒﾝﾄ",          // comment
    "日付",          // date
    "ﾌｧｲﾙ名",        // file name
    "ﾌﾙﾊﾟｽ",         // full path
    "ﾋﾞｯﾄﾚｰﾄ[bps]",  // bit rate
    "ｻﾝﾌﾟﾙ[kHz]",    // sampling rate
    "曲時間[sec]",   // playing time
    "形式",          // format
};
static_assert(sizeof kCaptions / sizeof kCaptions[0] == ColumnType::kLast + 1, "one caption per type");

// Taking the array by reference gives N, the field's full size, which bounds the read.
template <std::size_t N>
std::string Field(const char (&field)[N], std::size_t limit) {
  const std::string_view text = FieldText(field, N);
  return std::string(text.substr(0, WholeCharacterLength(text, limit)));
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

const char* ColumnCaption(int type) {
  return type >= ColumnType::kEnd && type <= ColumnType::kLast ? kCaptions[type] : "";
}

std::string CellText(const MediaItemRecord& item, int type, std::size_t limit) {
  const StreamFacts& facts = item.streamFacts;
  switch (type) {
    case ColumnType::kTitle: return Field(item.title, limit);
    case ColumnType::kAlbum: return Field(item.album, limit);
    // An item without a number (-1) shows 0.
    case ColumnType::kTrackNumber: return Format("\r%d", item.trackNumber < 0 ? 0 : item.trackNumber);
    case ColumnType::kArtist: return Field(item.artist, limit);
    case ColumnType::kGenre:
      // A genre without a name shows its code, 17 as "(17)"; with code -1 the cell stays empty.
      if (item.genreName[0] == '\0' && item.genreCode != -1) return Format("(%d)", item.genreCode);
      return Field(item.genreName, limit);
    case ColumnType::kComment: return Field(item.comment, limit);
    case ColumnType::kYear: return Field(item.year, limit);
    case ColumnType::kFileName: return Field(item.fileName, limit);
    case ColumnType::kFullPath: return Field(item.fullPath, limit);
    case ColumnType::kBitRate:
      // The first word of the stream facts is negative for a variable bit rate.
      return Format(static_cast<std::int32_t>(facts.flags) < 0 ? "\r~%u" : "\r%u", unsigned{facts.bitRate});
    // Hertz become kilohertz padded to six characters: 44100 gives "44.100", 8000 gives " 8.000".
    case ColumnType::kSamplingRate: return Format("\r%6.3f", facts.SamplingRateHz() * 0.001);
    case ColumnType::kPlayingTime: {
      // Minutes are not split into hours: 59 shows as "59", 60 as "1:00" and 3725 as "62:05".
      const unsigned seconds = facts.playingTime;
      if (seconds < 60) return Format("\r%u", seconds);
      return Format("\r%u:%02u", seconds / 60, seconds % 60);
    }
    case ColumnType::kFormat: return readers::FormatName(item);
    default: return std::string();
  }
}

namespace {

// The whole field a column shows; false for the columns of numbers and
// codes, and for a genre without a name, which shows its code.
bool WholeFieldOfColumn(const MediaItemRecord& record, int type, WholeField* field) {
  switch (type) {
    case ColumnType::kTitle: *field = WholeField::kTitle; return true;
    case ColumnType::kAlbum: *field = WholeField::kAlbum; return true;
    case ColumnType::kArtist: *field = WholeField::kArtist; return true;
    case ColumnType::kComment: *field = WholeField::kComment; return true;
    case ColumnType::kYear: *field = WholeField::kYear; return true;
    case ColumnType::kFileName: *field = WholeField::kFileName; return true;
    case ColumnType::kFullPath: *field = WholeField::kFullPath; return true;
    // The field is set even when the result is false, so callers must go by the result.
    case ColumnType::kGenre: *field = WholeField::kGenreName; return record.genreName[0] != '\0';
    default: return false;
  }
}

}  // namespace

std::string WholeCellText(const CMediaItem& item, int type) {
  WholeField field;
  // Numbers and nameless genres have no whole field: their cell text loses its mark and is
  // converted instead, with kPathSize as the limit in place of the default 255.
  if (!WholeFieldOfColumn(item.record, type, &field))
    return platform::Cp932ToUtf8(ShownText(CellText(item.record, type, MediaItemRecord::kPathSize)));
  return item.WholeText(field);
}

bool KeptCellText(const CMediaItem& item, int type, std::string* whole) {
  WholeField field;
  // The empty test comes first, so an item without whole texts costs no lookup. On false, *whole
  // is left untouched.
  if (item.wholeTexts.empty() || !WholeFieldOfColumn(item.record, type, &field) || !item.HasWholeText(field))
    return false;
  *whole = item.WholeText(field);
  return true;
}

std::string ShownText(const std::string& cellText, bool* rightAligned) {
  const bool right = !cellText.empty() && cellText[0] == kRightAlignMark;
  if (rightAligned) *rightAligned = right;
  return right ? cellText.substr(1) : cellText;
}

std::vector<ListColumn> LayoutColumns(const ColumnEntry* layout) {
  std::vector<ListColumn> columns;
  if (!layout) return columns;
  // The count bounds a layout that has no end entry. Widths of 4 or less, negative ones too,
  // become 10, while 5 stays.
  for (std::size_t i = 0; i < SystemDataRecord::kColumnCount && layout[i].type != ColumnType::kEnd; ++i)
    columns.push_back(ListColumn{layout[i].type, layout[i].width >= 5 ? layout[i].width : 10});
  return columns;
}

void StoreLayout(ColumnEntry* layout, const std::vector<int>& order, const std::vector<int>& widths) {
  ColumnEntry copy[SystemDataRecord::kColumnCount];
  // Entries are overwritten while later positions still need the old types, hence the copy. It
  // reads all kColumnCount entries, so layout must point to a full block.
  std::memcpy(copy, layout, sizeof copy);
  const std::size_t shown = order.size() < widths.size() ? order.size() : widths.size();
  // With order {0, 2, 1} and widths {20, 100, 60}, entry 0 gets width 60 and the type of old entry
  // 1, and entry 1 gets width 100 and the type of old entry 0.
  for (std::size_t p = 1; p < shown && p <= SystemDataRecord::kColumnCount; ++p) {
    const int column = order[p];
    // The image column never leaves position 0; a column without an entry
    // leaves the entry as it was.
    if (column < 1 || static_cast<std::size_t>(column) >= widths.size() ||
        static_cast<std::size_t>(column) > SystemDataRecord::kColumnCount)
      continue;
    layout[p - 1] = ColumnEntry{widths[column], copy[column - 1].type};
  }
}

int InitialSortType(int initialSortOption) {
  switch (initialSortOption) {
    case InitialSort::kAlbum: return ColumnType::kAlbum;
    case InitialSort::kArtist: return ColumnType::kArtist;
    case InitialSort::kFileName: return ColumnType::kFileName;
    default: return ColumnType::kEnd;
  }
}
