/*
 * Orders two items by walking their column type's row of keys until one differs, and can write
 * that same order out as bytes. CompareItems and AppendSortKey both take the row from KeysOf, try
 * NumberKey first and fall back to TextKey, so the two orders agree only while they share these
 * helpers. The playable-first rule lives in CompareItems alone; a sort over the byte forms has to
 * apply it separately.
 */
#include "listview/ListSort.h"

#include "base/Prefetch.h"
#include "base/TextField.h"
#include "listview/ListColumns.h"
#include "listview/ListStyles.h"
#include "platform/CodePage.h"
#include "readers/AudioFile.h"

namespace {

// The next character of text from i on, as its comparison value; 0 at the end.
unsigned NextChar(std::string_view text, std::size_t* i) {
  // A zero byte inside the text gives the same value, so callers stop there as well.
  if (*i >= text.size()) return 0;
  const unsigned char c = static_cast<unsigned char>(text[(*i)++]);
  // The second byte is taken without a check of its range: 83 41 becomes 0x8341, which sorts above
  // every single byte.
  if (platform::IsLeadByte(c) && *i < text.size()) return (c << 8) | static_cast<unsigned char>(text[(*i)++]);
  return c;
}

enum Key {
  kNone,
  kTitle,
  kFileName,
  kAlbum,
  kTrack,
  kArtist,
  kGenre,
  kComment,
  kYear,
  kFullPath,
  kBitRate,
  kRate,
  kTime,
  kFormat
};

// The keys of each column type, in order; kNone ends a row.
const Key kKeys[ColumnType::kLast + 1][7] = {
    {kNone},
    {kTitle, kFileName, kNone},
    {kAlbum, kTrack, kArtist, kFileName, kTitle, kNone},
    {kTrack, kNone},
    {kArtist, kAlbum, kTrack, kFileName, kTitle, kNone},
    {kGenre, kAlbum, kTrack, kArtist, kTitle, kFileName, kNone},
    {kComment, kAlbum, kTrack, kArtist, kFileName, kTitle, kNone},
    {kYear, kAlbum, kTrack, kArtist, kFileName, kTitle, kNone},
    {kFileName, kNone},
    {kFullPath, kNone},
    {kBitRate, kAlbum, kTrack, kArtist, kTitle, kFileName, kNone},
    {kRate, kAlbum, kTrack, kArtist, kTitle, kFileName, kNone},
    {kTime, kAlbum, kTrack, kArtist, kTitle, kFileName, kNone},
    {kFormat, kAlbum, kTrack, kArtist, kTitle, kFileName, kNone},
};

// An unknown type gets row 0, whose first key is already kNone, so the callers' loops end at once.
const Key* KeysOf(int type) { return type >= 0 && type <= ColumnType::kLast ? kKeys[type] : kKeys[0]; }

template <std::size_t N>
std::string_view Text(const char (&field)[N]) {
  return FieldText(field, N);
}

std::string_view TextKey(const MediaItemRecord& item, Key key) {
  switch (key) {
    case kTitle: return Text(item.title);
    case kFileName: return Text(item.fileName);
    case kAlbum: return Text(item.album);
    case kArtist: return Text(item.artist);
    // The genre name only: the "(code)" shown for an empty one takes no part.
    case kGenre: return Text(item.genreName);
    case kComment: return Text(item.comment);
    case kYear: return Text(item.year);
    case kFullPath: return Text(item.fullPath);
    // By the name the column shows.
    case kFormat: return readers::FormatName(item);
    default: return std::string_view();
  }
}

// Where a key's field starts; null for the format, which is made from
// the stream facts and flags.
const void* KeyField(const MediaItemRecord& item, Key key) {
  switch (key) {
    case kTitle: return item.title;
    case kFileName: return item.fileName;
    case kAlbum: return item.album;
    case kArtist: return item.artist;
    case kGenre: return item.genreName;
    case kComment: return item.comment;
    case kYear: return item.year;
    case kFullPath: return item.fullPath;
    case kTrack: return &item.trackNumber;
    case kBitRate:
    case kRate:
    case kTime: return &item.streamFacts;
    // The caller must test for null before using the address.
    default: return nullptr;
  }
}

// Numeric keys as unsigned: no track number (-1) comes after every number.
bool NumberKey(const MediaItemRecord& item, Key key, std::uint32_t* value) {
  switch (key) {
    case kTrack: *value = static_cast<std::uint32_t>(item.trackNumber); return true;
    case kBitRate: *value = item.streamFacts.bitRate; return true;
    case kRate: *value = item.streamFacts.SamplingRateHz(); return true;
    case kTime: *value = item.streamFacts.playingTime; return true;
    // False sends the caller to TextKey; value is left as it was.
    default: return false;
  }
}

int CompareKey(const MediaItemRecord& a, const MediaItemRecord& b, Key key) {
  std::uint32_t x = 0, y = 0;
  // Whether a key is numeric depends on the key alone, so the answer for a holds for b too.
  if (NumberKey(a, key, &x)) {
    NumberKey(b, key, &y);
    // Compared, not subtracted: an unsigned difference would wrap and lose its sign.
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return CompareCp932(TextKey(a, key), TextKey(b, key));
}

}  // namespace

int CompareCp932(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    const unsigned x = NextChar(a, &i);
    const unsigned y = NextChar(b, &j);
    // A text that ends first loses here: "AB" against "ABC" meets 0 against 0x43 and gives -1.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

void AppendCp932SortKey(std::string_view text, std::string* out) {
  std::size_t i = 0;
  while (const unsigned c = NextChar(text, &i)) {
    // High byte first, so "A" followed by 83 41 is written as 00 41 83 41.
    out->push_back(static_cast<char>(c >> 8));
    out->push_back(static_cast<char>(c & 0xFF));
  }
}

int CompareItems(const MediaItemRecord& a, const MediaItemRecord& b, int type, bool playableFirst) {
  if (playableFirst) {
    // Differing playability decides before any key is read, even for a type without keys.
    const bool pa = IsPlayable(a.flags), pb = IsPlayable(b.flags);
    if (pa != pb) return pa ? -1 : 1;
  }
  for (const Key* key = KeysOf(type); *key != kNone; ++key) {
    const int order = CompareKey(a, b, *key);
    if (order != 0) return order;
  }
  return 0;
}

void AppendSortKey(const MediaItemRecord& item, int type, std::string* out) {
  for (const Key* key = KeysOf(type); *key != kNone; ++key) {
    std::uint32_t value = 0;
    if (NumberKey(item, *key, &value)) {
      // 300 goes out as 00 00 01 2C; low byte first would put 256 before 1.
      for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
    } else {
      // Every character's form is above 00 00, so the end sorts first.
      AppendCp932SortKey(TextKey(item, *key), out);
      // Without the end mark the next key's bytes would be compared with the rest of a longer
      // text. Album "A" gives 00 41 00 00 and "AB" gives 00 41 00 42, so the album decides before
      // the track.
      out->append(2, '\0');
    }
  }
}

void PrefetchSortKey(const MediaItemRecord& item, int type) {
  // Asked for under every type, since the loop cannot do it: KeyField gives no address for the
  // format, which is partly made from the flags.
  Prefetch(&item.flags);
  for (const Key* key = KeysOf(type); *key != kNone; ++key)
    if (const void* field = KeyField(item, *key)) Prefetch(field);
}
