/*
 * Keeps an item's fixed-size code page 932 fields in step with the longer or richer UTF-8 texts
 * held beside them in wholeTexts. SetWholeText writes the field first and then, where the field
 * can't carry the text, KeepWholeText stores the whole form under a check of that field. WholeText
 * hands the whole form out only while HasWholeText finds the check still matching, and otherwise
 * converts the field. Code that writes a field directly therefore makes its whole text stale
 * without having to remove it.
 */
#include "catalogue/MediaItem.h"

#include <array>
#include <cstring>
#include <string>

#include "base/TextField.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/WholePath.h"

namespace {

std::array<char*, 6> TextFields(MediaItemRecord& r) {
  return {r.title, r.artist, r.album, r.year, r.comment, r.genreName};
}

bool HasDriveLetter(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// A removable medium's list moves its paths to the drive that holds the
// medium now: the drive letter is no part of what a whole path is kept with.
std::uint32_t PathCheck(std::string_view path) {
  // A path without a drive letter has nothing to neutralise and gets the plain check.
  if (!HasDriveLetter(path)) return FieldCheck(path);
  std::string neutral(path);
  neutral[0] = '?';
  return FieldCheck(neutral);
}

}  // namespace

void CMediaItem::Reset() {
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.magic, "MPTI", 4);
  record.recordSize = kRecordSize;
  record.version = kVersion;
  record.flags = ItemFlag::kNotRead;
  record.trackNumber = -1;
  record.genreCode = -1;
  wholeTexts.clear();
  lastFileError = 0;
  searchMark = 0;
  searchMark2 = 0;
  mergeBase = MergeBase{};
}

// On failure the list id is set all the same and the item id is left zero; a zero id from the
// system counts as failure too.
bool CMediaItem::AssignIds(const platform::Guid& listId) {
  record.listId = listId;
  platform::Guid id;
  const bool created = platform::CreateGuid(&id);
  record.itemId = created ? id : platform::Guid{};
  return created && !record.itemId.IsZero();
}

void CMediaItem::MarkPlayed() {
  ++record.playCount;
  record.lastPlayed = platform::CurrentUnixTime();
}

// The merge base stays as it is, since MergePlays knows a reset by a count below it: with base 5,
// 0 here and 7 in the file, the merged count is 0 + 2 = 2.
void CMediaItem::ResetPlayData() {
  record.playCount = 0;
  record.lastPlayed = 0;
  record.playReserve = 0;
}

void CMediaItem::TrimTextFields() {
  // The casts rely on the six tag texts being the first values of WholeField.
  for (std::size_t i = 0; i < 6; ++i) {
    const WholeField which = static_cast<WholeField>(i);
    char* field = Field(which);
    // Asked before the field is trimmed: trimming changes the bytes the check was made from, and
    // the whole text would no longer count.
    const bool whole = HasWholeText(which);
    // Bounded, as a full field may have no terminator. Trimming bytewise can't split a character,
    // because a blank is no trail byte in code page 932.
    std::size_t n = strnlen(field, MediaItemRecord::kTextSize);
    while (n > 0 && field[n - 1] == ' ') field[--n] = '\0';
    if (whole) {
      // The whole text loses its trailing blanks with the field.
      std::string text = wholeTexts.Find(which)->text;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // Stored again even if only the field lost blanks, so that the check is that of the trimmed
      // field.
      KeepWholeText(which, std::move(text));
    }
  }
}

// Zeroes what earlier, longer texts left behind the end; the texts stay the same, and a field
// filled to its last byte has no tail to clear.
void CMediaItem::ClearTextTails() {
  for (char* field : TextFields(record)) {
    const std::size_t n = strnlen(field, MediaItemRecord::kTextSize);
    std::memset(field + n, 0, MediaItemRecord::kTextSize - n);
  }
}

char* CMediaItem::Field(WholeField field) {
  return const_cast<char*>(static_cast<const CMediaItem*>(this)->Field(field));
}

const char* CMediaItem::Field(WholeField field) const {
  switch (field) {
    case WholeField::kTitle: return record.title;
    case WholeField::kArtist: return record.artist;
    case WholeField::kAlbum: return record.album;
    case WholeField::kYear: return record.year;
    case WholeField::kComment: return record.comment;
    case WholeField::kGenreName: return record.genreName;
    case WholeField::kFullPath: return record.fullPath;
    case WholeField::kFileName: return record.fileName;
    case WholeField::kFolderName: return record.folderName;
  }
  return record.title;
}

std::size_t CMediaItem::FieldSize(WholeField field) {
  // Depends on the order of WholeField: the path fields come from kFullPath on, the tag texts
  // before it.
  return static_cast<std::size_t>(field) >= static_cast<std::size_t>(WholeField::kFullPath)
             ? MediaItemRecord::kPathSize
             : MediaItemRecord::kTextSize;
}

bool CMediaItem::HasWholeText(WholeField field) const {
  if (wholeTexts.empty()) return false;
  const WholeTextSet::Entry* entry = wholeTexts.Find(field);
  if (!entry) return false;
  const std::string_view now = FieldText(Field(field), FieldSize(field));
  // A path kept before its check left the drive letter out still counts.
  return entry->check == FieldCheck(now) || (field == WholeField::kFullPath && entry->check == PathCheck(now));
}

std::string CMediaItem::WholeText(WholeField field) const {
  const std::string_view now = FieldText(Field(field), FieldSize(field));
  if (!HasWholeText(field)) return platform::Cp932ToUtf8(now);
  std::string text = wholeTexts.Find(field)->text;
  // The check ignores the drive letter, so the kept one may be out of date: kept as E:\a.mp3 with
  // the field now F:\a.mp3, the result is F:\a.mp3.
  if (field == WholeField::kFullPath && HasDriveLetter(now) && HasDriveLetter(text)) text[0] = now[0];
  return text;
}

// The check is taken from the field as it stands, so the field must have its final content before
// this call.
void CMediaItem::KeepWholeText(WholeField field, std::string text) {
  const std::string_view now = FieldText(Field(field), FieldSize(field));
  wholeTexts.Put(field, field == WholeField::kFullPath ? PathCheck(now) : FieldCheck(now), std::move(text));
}

void CMediaItem::SetWholeText(WholeField field, std::string_view text) {
  std::string narrow;
  const bool fits = platform::Utf8ToCp932Fits(text, &narrow);
  if (!fits && field == WholeField::kFullPath) narrow = platform::PathFallbackCp932(text);
  CopyText(Field(field), FieldSize(field), narrow);
  // A path cut to its field names no file: its whole form is kept too.
  if (fits && (field != WholeField::kFullPath || narrow.size() < FieldSize(field))) {
    // The field now says it all; an entry from an earlier text goes.
    if (!wholeTexts.empty()) wholeTexts.Remove(field);
    return;
  }
  KeepWholeText(field, std::string(text));
}

// Reads at most length bytes of source, which needs no terminator within them.
void CMediaItem::BoundedCopy(char* field, std::size_t size, const char* source, std::size_t length) {
  if (size == 0) return;
  const std::size_t n = strnlen(source, length);
  // Strictly less, to leave room for the terminator: size 4 takes "abc" whole, but not "abcd".
  if (n < size) {
    std::memcpy(field, source, n);
    field[n] = '\0';
    return;
  }
  if (size >= 2) std::memcpy(field, source, size - 2);
  field[size - 1] = '\0';
}

// When the text can't be converted, returns false with the field untouched.
bool CMediaItem::WideToNarrow(const char16_t* text, std::size_t length, char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < length && text[n] != u'\0') ++n;
  std::string narrow;
  if (!platform::Utf16ToCp932(std::u16string_view(text, n), &narrow)) return false;
  BoundedCopy(field, size, narrow.c_str(), narrow.size());
  return true;
}
