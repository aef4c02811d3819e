/*
 * Fills and maintains the fixed-size record of one item: its starting values, ids, play data and
 * texts. Trimming and clearing take a text to end at its first zero or at the field's size, so a
 * field without a zero is not read past its end.
 */
#include "catalogue/MediaItem.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/Clock.h"
#include "platform/CodePage.h"

namespace {

// The pointers lead into r itself, so changes through them change the record. A field missing here
// is neither trimmed nor cleared, and each one listed is handled as kTextSize bytes.
std::array<char*, 6> TextFields(MediaItemRecord& r) {
  return {r.title, r.artist, r.album, r.year, r.comment, r.genreName};
}

}  // namespace

void CMediaItem::Reset() {
  // Must come first, as it wipes the ids and texts too; what is not set below stays zero.
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.magic, "MPTI", 4);
  record.recordSize = kRecordSize;
  record.version = kVersion;
  record.flags = ItemFlag::kNotRead;
  record.trackNumber = -1;
  record.genreCode = -1;
  lastFileError = 0;
  searchMark = 0;
  searchMark2 = 0;
}

bool CMediaItem::AssignIds(const platform::Guid& listId) {
  record.listId = listId;
  platform::Guid id;
  const bool created = platform::CreateGuid(&id);
  // On failure the item id is zero although listId is already set, so callers have to check the
  // answer.
  record.itemId = created ? id : platform::Guid{};
  return created && !record.itemId.IsZero();
}

void CMediaItem::MarkPlayed() {
  ++record.playCount;
  record.lastPlayed = platform::CurrentUnixTime();
}

void CMediaItem::ResetPlayData() {
  record.playCount = 0;
  record.lastPlayed = 0;
  record.playReserve = 0;
}

void CMediaItem::TrimTextFields() {
  for (char* field : TextFields(record)) {
    // Going backwards by bytes is sound because 0x20 is never the second byte of a code page 932
    // character. Ideographic spaces stay.
    std::size_t n = strnlen(field, MediaItemRecord::kTextSize);
    while (n > 0 && field[n - 1] == ' ') field[--n] = '\0';
  }
}

void CMediaItem::ClearTextTails() {
  for (char* field : TextFields(record)) {
    const std::size_t n = strnlen(field, MediaItemRecord::kTextSize);
    std::memset(field + n, 0, MediaItemRecord::kTextSize - n);
  }
}

void CMediaItem::BoundedCopy(char* field, std::size_t size, const char* source, std::size_t length) {
  if (size == 0) return;
  const std::size_t n = strnlen(source, length);
  if (n < size) {
    std::memcpy(field, source, n);
    field[n] = '\0';
    return;
  }
  if (size >= 2) std::memcpy(field, source, size - 2);
  field[size - 1] = '\0';
}

bool CMediaItem::WideToNarrow(const char16_t* text, std::size_t length, char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < length && text[n] != u'\0') ++n;
  std::string narrow;
  if (!platform::Utf16ToCp932(std::u16string_view(text, n), &narrow)) return false;
  BoundedCopy(field, size, narrow.c_str(), narrow.size());
  return true;
}
