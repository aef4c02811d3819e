/*
 * Translates between the field list a user types and the numeric codes in the slots.
 * ParseCsvFields splits the text at commas and has CodeOf look up each word; CsvFieldKey goes the
 * other way through the same name table.
 */
#include "CsvFieldList.h"

#include <cstdlib>

#include "catalogue/MediaList.h"
#include "export/CsvFields.h"
#include "export/MediaListCsv.h"

namespace {

// Indexed by field code; the names of the JSON keys where there is one.
const char* const kNames[CsvField::kCount] = {"number",       "artist",       "album",   "title",         "track",
                                              "genre",        "genre_code",   "year",    "file_name",     "folder_name",
                                              "path",         "layer",        "version", "sampling_rate", "bitrate",
                                              "channel_mode", "playing_time", "end"};

bool CodeOf(const std::string& word, std::int32_t* code) {
  if (word == "host_path") {
    *code = kCsvHostPathField;
    return true;
  }
  for (int i = 0; i < CsvField::kCount; ++i) {
    if (word == kNames[i]) {
      *code = i;
      return true;
    }
  }
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  // An empty word would otherwise read as 0, a valid code. The range is checked before narrowing,
  // so an overflowing number is refused too.
  if (word.empty() || *end != '\0' || value < 0 || value > CsvField::kEnd) return false;
  *code = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

bool ParseCsvFields(const std::string& text, std::int32_t* slots, std::string* problem) {
  for (std::size_t i = 0; i < kCsvSlotCount; ++i) slots[i] = CsvField::kEnd;
  std::size_t slot = 0, at = 0;
  // "title,artist,3,path" stores 3, 1, 3, 10: duplicates stay. An empty text or a trailing comma
  // yields an empty word, which is refused.
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string word = text.substr(at, comma - at);
    std::int32_t code = 0;
    if (!CodeOf(word, &code)) {
      *problem = "unknown field \"" + word + "\" (csv --help lists them)";
      return false;
    }
    if (slot == kCsvSlotCount) {
      *problem = "at most 18 fields";
      return false;
    }
    slots[slot++] = code;
    at = comma + 1;
  }
  return true;
}

std::string CsvFieldKey(std::int32_t code) {
  if (code == kCsvHostPathField) return "host_path";
  // The range test guards the table index; -1 gives "-1".
  return code >= 0 && code < CsvField::kCount ? kNames[code] : std::to_string(code);
}
