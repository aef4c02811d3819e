/*
 * Checks the order in which list items sort, at two levels: single code page 932 texts, and whole
 * items by the keys of a column type. Both tests run a table of pairs with an expected sign,
 * compare each pair in both directions, and then build byte keys for the same pair. A plain byte
 * comparison of those keys has to agree with the direct comparison, so a change to one form of the
 * order needs the same change in the other. The small setter functions let a table row name just
 * the fields in which its two items differ.
 */
#include "listview/ListSort.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/TextField.h"
#include "listview/ListColumns.h"
#include "support/ListFixtures.h"

namespace {

// Comparisons promise a sign and no particular size, and std::string::compare does the same, so
// results are brought to -1, 0 or 1 before they are checked.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

TEST(ListSortTest, Cp932ComparisonKeepsDoubleByteCharactersTogether) {
  struct Case {
    const char* a;
    const char* b;
    // -1 where a comes first, 0 where both are equal, 1 where b comes first.
    int order;
  };
  const Case cases[] = {
      {"Zebra", "apple", -1},  // capitals before small letters
      {"abc", "abc", 0},
      {"", "a", -1},
      {"ab", "abc", -1},
      {"10", "2", -1},  // no number awareness
      // A half-width katakana (one byte, B1) before any double-byte
      // character (82 A0): a byte-wise comparison would put it after.
      {"\xB1", "\x82\xA0", -1},
      // 表 is 95 5C: its second byte is no backslash to compare on.
      {"\x95\x5C", "\x95\x5D", -1},
      {"\x95\x5C"
       "a",
       "\x95\x5C", 1},
      // A lead byte at the end counts alone.
      {"\x95", "\x95\x40", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareCp932(c.a, c.b)), c.order) << c.a << " / " << c.b;
    // Swapping the texts must turn the sign round; a comparison that fails this has no consistent
    // order to sort by.
    EXPECT_EQ(Sign(CompareCp932(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    // The sort forms order alike.
    std::string ka, kb;
    // The key cannot be the text's own bytes: std::string compares bytes as unsigned, which would
    // put 82 A0 before B1, against the order expected above. The function appends, so each pair
    // starts with empty strings.
    AppendCp932SortKey(c.a, &ka);
    AppendCp932SortKey(c.b, &kb);
    EXPECT_EQ(Sign(ka.compare(kb)), c.order) << c.a << " / " << c.b;
  }
}

using Setter = std::function<void(MediaItemRecord&)>;

// The setter keeps the pointer and not the text, so the text must live until the setter runs. The
// string literals in kSorts do.
Setter Album(const char* text) {
  return [=](MediaItemRecord& r) { CopyText(r.album, sizeof r.album, text); };
}
Setter Artist(const char* text) {
  return [=](MediaItemRecord& r) { CopyText(r.artist, sizeof r.artist, text); };
}
Setter Title(const char* text) {
  return [=](MediaItemRecord& r) { CopyText(r.title, sizeof r.title, text); };
}
Setter FileName(const char* text) {
  return [=](MediaItemRecord& r) { CopyText(r.fileName, sizeof r.fileName, text); };
}
// Track(-1) stands for an item without a track number, which the table expects behind 999.
Setter Track(int number) {
  return [=](MediaItemRecord& r) { r.trackNumber = number; };
}
Setter Coding(std::uint8_t coding) {
  return [=](MediaItemRecord& r) { r.streamFacts.coding = coding; };
}
// The whole rate of a coding other than MPEG, whose 16-bit field holds 0.
Setter FullRate(std::uint32_t hz) {
  // Cut down to 16 bits, 96000 would be 30464 and sort before 48000, so the sampling rate cases
  // fail unless the full field is read.
  return [=](MediaItemRecord& r) {
    r.streamFacts.coding = StreamFacts::kCodingFlac;
    r.streamFacts.samplingRate = 0;
    r.streamFacts.fullSamplingRate = hz;
  };
}
// Sets the top bit and leaves the other flags as they are. Under playable first this bit puts an
// item behind those without it, whatever their keys say.
Setter Missing() {
  return [](MediaItemRecord& r) { r.flags |= 0x80000000u; };
}
// Takes copies of both setters, so temporaries can be passed and calls nested for three fields.
// They run in order: if both write the same field, the second one stays.
Setter Both(Setter first, Setter second) {
  return [=](MediaItemRecord& r) {
    first(r);
    second(r);
  };
}

struct SortCase {
  const char* name;
  // A plain int, so that the table can also hold a number that is no column type, such as 40.
  int type;
  bool playableFirst;
  Setter a;
  Setter b;
  int order;  // of a against b
};

// To show which key comes first, a row lets two keys disagree: with artists a and b and albums z
// and a, the result -1 can come from the artist alone. To show that a later key counts, the
// earlier ones are left equal. An order of 0 with differing fields shows that those fields are no
// keys of the type.
const SortCase kSorts[] = {
    {"album: capitals before small letters", ColumnType::kAlbum, false, Album("Zoo"), Album("abc"), -1},
    {"album: empty before all others", ColumnType::kAlbum, false, Album(""), Album(" "), -1},
    {"album then track", ColumnType::kAlbum, false, Both(Album("A"), Track(9)), Both(Album("A"), Track(10)), -1},
    // Track and artist order disagree: the track decides.
    {"album, track before artist", ColumnType::kAlbum, false, Both(Album("A"), Both(Track(1), Artist("z"))),
     Both(Album("A"), Both(Track(2), Artist("a"))), -1},
    {"album, track, then artist", ColumnType::kAlbum, false, Both(Album("A"), Artist("y")),
     Both(Album("A"), Artist("x")), 1},
    {"track: 2 before 10", ColumnType::kTrackNumber, false, Track(2), Track(10), -1},
    {"track: none after every number", ColumnType::kTrackNumber, false, Track(-1), Track(999), 1},
    {"track only: other fields do not count", ColumnType::kTrackNumber, false, Both(Track(3), Album("b")),
     Both(Track(3), Album("a")), 0},
    {"title then file name", ColumnType::kTitle, false, Both(Title("t"), FileName("b")),
     Both(Title("t"), FileName("a")), 1},
    {"title is all of title's keys but file name", ColumnType::kTitle, false, Both(Title("t"), Album("b")),
     Both(Title("t"), Album("a")), 0},
    {"artist before album", ColumnType::kArtist, false, Both(Artist("a"), Album("z")), Both(Artist("b"), Album("a")),
     -1},
    {"artist then album", ColumnType::kArtist, false, Both(Artist("a"), Album("z")), Both(Artist("a"), Album("y")), 1},
    {"genre name, not its shown code", ColumnType::kGenre, false,
     [](MediaItemRecord& r) {
       // The empty name has to sort before (1) although a code is set. A text such as (99) made
       // from the code would come after it and turn the result round.
       r.genreName[0] = 0;
       r.genreCode = 99;
     },
     [](MediaItemRecord& r) { CopyText(r.genreName, sizeof r.genreName, "(1)"); }, -1},
    {"comment then album", ColumnType::kComment, false,
     Both([](MediaItemRecord& r) { CopyText(r.comment, sizeof r.comment, "c"); }, Album("b")),
     Both([](MediaItemRecord& r) { CopyText(r.comment, sizeof r.comment, "c"); }, Album("a")), 1},
    {"date", ColumnType::kYear, false, [](MediaItemRecord& r) { CopyText(r.year, sizeof r.year, "1999"); },
     [](MediaItemRecord& r) { CopyText(r.year, sizeof r.year, "2000"); }, -1},
    {"file name only", ColumnType::kFileName, false, Both(FileName("a"), Album("z")), Both(FileName("a"), Album("a")),
     0},
    {"full path", ColumnType::kFullPath, false,
     [](MediaItemRecord& r) { CopyText(r.fullPath, sizeof r.fullPath, "C:\\B"); },
     [](MediaItemRecord& r) { CopyText(r.fullPath, sizeof r.fullPath, "C:\\a"); }, -1},
    {"bit rate as a number, VBR mark aside", ColumnType::kBitRate, false,
     [](MediaItemRecord& r) {
       // As numbers 96 comes before 128; as texts it would come after. The flag must not change
       // that.
       r.streamFacts.bitRate = 96;
       r.streamFacts.flags = StreamFacts::kXing;
     },
     [](MediaItemRecord& r) { r.streamFacts.bitRate = 128; }, -1},
    {"bit rate then album", ColumnType::kBitRate, false, Album("b"), Album("a"), 1},
    {"sampling rate", ColumnType::kSamplingRate, false, [](MediaItemRecord& r) { r.streamFacts.samplingRate = 48000; },
     [](MediaItemRecord& r) { r.streamFacts.samplingRate = 8000; }, 1},
    {"sampling rate above 65535 Hz after 48 kHz", ColumnType::kSamplingRate, false, FullRate(96000),
     [](MediaItemRecord& r) { r.streamFacts.samplingRate = 48000; }, 1},
    {"96 kHz before 192 kHz", ColumnType::kSamplingRate, false, FullRate(96000), FullRate(192000), -1},
    // By the name shown: AAC, ALAC, APE, FLAC, MP3, Opus, Vorbis.
    {"format: FLAC before MP3", ColumnType::kFormat, false, Coding(StreamFacts::kCodingFlac), Coding(0), -1},
    {"format: MP3 before Vorbis", ColumnType::kFormat, false, Coding(0), Coding(StreamFacts::kCodingVorbis), -1},
    {"format: AAC before ALAC before APE", ColumnType::kFormat, false, Coding(StreamFacts::kCodingAac),
     Coding(StreamFacts::kCodingAlac), -1},
    {"format: APE by its flag before FLAC", ColumnType::kFormat, false,
     [](MediaItemRecord& r) { r.flags |= ItemFlag::kApe; }, Coding(StreamFacts::kCodingFlac), -1},
    {"format then album", ColumnType::kFormat, false, Both(Coding(StreamFacts::kCodingOpus), Album("b")),
     Both(Coding(StreamFacts::kCodingOpus), Album("a")), 1},
    {"format, album, then track", ColumnType::kFormat, false, Both(Album("a"), Track(2)), Both(Album("a"), Track(1)),
     1},
    {"format, album, track, then artist", ColumnType::kFormat, false, Artist("a"), Artist("b"), -1},
    {"format ... then title before file name", ColumnType::kFormat, false, Both(Title("a"), FileName("z")),
     Both(Title("b"), FileName("a")), -1},
    {"format ... file name last", ColumnType::kFormat, false, FileName("b"), FileName("a"), 1},
    {"playing time unsigned", ColumnType::kPlayingTime, false,
     [](MediaItemRecord& r) { r.streamFacts.playingTime = 40000; },
     [](MediaItemRecord& r) { r.streamFacts.playingTime = 59; }, 1},
    {"playable first: missing A after playable Z", ColumnType::kAlbum, true, Both(Album("A"), Missing()), Album("Z"),
     1},
    {"playable first under type 0", ColumnType::kEnd, true, Missing(), Album("Z"), 1},
    {"playable first under track number", ColumnType::kTrackNumber, true, Both(Track(1), Missing()), Track(2), 1},
    {"without playable first, album A first", ColumnType::kAlbum, false, Both(Album("A"), Missing()), Album("Z"), -1},
    {"both unplayable: keys decide", ColumnType::kAlbum, true, Both(Album("A"), Missing()), Both(Album("Z"), Missing()),
     -1},
    {"type 0 has no keys", ColumnType::kEnd, false, Album("a"), Album("b"), 0},
    {"unknown type has no keys", 40, false, Album("a"), Album("b"), 0},
};

TEST(ListSortTest, HeaderSortsOrderItemsByTheirTypesKeys) {
  for (const SortCase& c : kSorts) {
    // Both items start from the same seed, so they differ just where the setters write. The cases
    // of order 0 rest on this.
    CMediaItem a = fixtures::MakeItem(4), b = fixtures::MakeItem(4);
    c.a(a.record);
    c.b(b.record);
    EXPECT_EQ(Sign(CompareItems(a.record, b.record, c.type, c.playableFirst)), c.order) << c.name;
    EXPECT_EQ(Sign(CompareItems(b.record, a.record, c.type, c.playableFirst)), -c.order) << c.name;
    // The whole key's byte form orders alike (the playable-first rule aside).
    std::string ka, kb;
    AppendSortKey(a.record, c.type, &ka);
    AppendSortKey(b.record, c.type, &kb);
    // Compared with CompareItems without playable first, not with c.order, because the key knows
    // nothing of that rule. For a missing A against a playable Z the table says 1, while the keys
    // alone give -1.
    EXPECT_EQ(Sign(ka.compare(kb)), Sign(CompareItems(a.record, b.record, c.type, false))) << c.name;
  }
}

}  // namespace
