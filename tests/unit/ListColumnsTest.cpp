/*
 * Checks how a list view turns an item's record into cell texts, and how its column layout is read
 * and stored. A table of setters changes one thing at a time in a ready-made item and compares the
 * resulting text, including the mark in front of right-aligned values. Further tests cover the cut
 * of long texts, the whole Unicode texts an item may keep beside its code page 932 fields, and the
 * captions. The last ones work on the array of sixteen width and type pairs that describes the
 * columns, which ends early at type 0.
 */
#include "listview/ListColumns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/TextField.h"
#include "support/ListFixtures.h"

namespace {

// One row of the table below. The setter is a plain function pointer, so its lambda cannot capture
// anything, and type is an int so that numbers outside ColumnType can be tried too.
struct CellCase {
  const char* name;
  void (*set)(MediaItemRecord&);
  int type;
  const char* text;
};

// The field has 16 bits, so a value above 65535 would wrap round; the longest case uses exactly
// that limit.
void Time(MediaItemRecord& r, int seconds) { r.streamFacts.playingTime = static_cast<std::uint16_t>(seconds); }

// A leading "\r" marks a right-aligned text. Rates are shown in kHz with three decimals and two
// places before the point, so 8000 becomes " 8.000". Times do not go over into hours: 65535 s is
// 1092 * 60 + 15, shown as 1092:15. The characters 表, ソ and 能 end in the byte 0x5C, a backslash,
// in code page 932, so code that looks at single bytes would spoil them.
const CellCase kCells[] = {
    {"title", [](MediaItemRecord& r) { CopyText(r.title, sizeof r.title, "夜明け"); }, ColumnType::kTitle, "夜明け"},
    {"album", [](MediaItemRecord& r) { CopyText(r.album, sizeof r.album, "表ソ能"); }, ColumnType::kAlbum, "表ソ能"},
    {"track", [](MediaItemRecord& r) { r.trackNumber = 7; }, ColumnType::kTrackNumber, "\r7"},
    {"no track shows 0", [](MediaItemRecord& r) { r.trackNumber = -1; }, ColumnType::kTrackNumber, "\r0"},
    {"artist", [](MediaItemRecord& r) { CopyText(r.artist, sizeof r.artist, "Artist"); }, ColumnType::kArtist,
     "Artist"},
    {"genre name", [](MediaItemRecord& r) { CopyText(r.genreName, sizeof r.genreName, "Rock"); }, ColumnType::kGenre,
     "Rock"},
    {"empty genre with a code",
     [](MediaItemRecord& r) {
       // The name must be empty for the code to show; it then appears in parentheses.
       r.genreName[0] = 0;
       r.genreCode = 12;
     },
     ColumnType::kGenre, "(12)"},
    {"empty genre without a code",
     [](MediaItemRecord& r) {
       r.genreName[0] = 0;
       // With -1 there is no code to show either, and the cell stays empty rather than reading
       // "(-1)".
       r.genreCode = -1;
     },
     ColumnType::kGenre, ""},
    {"comment", [](MediaItemRecord& r) { CopyText(r.comment, sizeof r.comment, "c"); }, ColumnType::kComment, "c"},
    {"date", [](MediaItemRecord& r) { CopyText(r.year, sizeof r.year, "1999/01"); }, ColumnType::kYear, "1999/01"},
    {"file name", [](MediaItemRecord& r) { CopyText(r.fileName, sizeof r.fileName, "a b"); }, ColumnType::kFileName,
     "a b"},
    {"full path", [](MediaItemRecord& r) { CopyText(r.fullPath, sizeof r.fullPath, "C:\\表\\a.mp3"); },
     ColumnType::kFullPath, "C:\\表\\a.mp3"},
    {"bit rate", [](MediaItemRecord& r) { r.streamFacts.bitRate = 128; }, ColumnType::kBitRate, "\r128"},
    {"variable bit rate",
     [](MediaItemRecord& r) {
       r.streamFacts.bitRate = 192;
       // This flag is what puts "~" before the rate; the number itself is unchanged.
       r.streamFacts.flags = StreamFacts::kXing;
     },
     ColumnType::kBitRate, "\r~192"},
    {"bit rate is unsigned", [](MediaItemRecord& r) { r.streamFacts.bitRate = 65535; }, ColumnType::kBitRate,
     "\r65535"},
    {"44.1 kHz", [](MediaItemRecord& r) { r.streamFacts.samplingRate = 44100; }, ColumnType::kSamplingRate, "\r44.100"},
    {"8 kHz with a leading blank", [](MediaItemRecord& r) { r.streamFacts.samplingRate = 8000; },
     ColumnType::kSamplingRate, "\r 8.000"},
    {"59 s", [](MediaItemRecord& r) { Time(r, 59); }, ColumnType::kPlayingTime, "\r59"},
    {"60 s", [](MediaItemRecord& r) { Time(r, 60); }, ColumnType::kPlayingTime, "\r1:00"},
    {"3599 s", [](MediaItemRecord& r) { Time(r, 3599); }, ColumnType::kPlayingTime, "\r59:59"},
    {"3600 s", [](MediaItemRecord& r) { Time(r, 3600); }, ColumnType::kPlayingTime, "\r60:00"},
    {"65535 s", [](MediaItemRecord& r) { Time(r, 65535); }, ColumnType::kPlayingTime, "\r1092:15"},
    // The whole rate of another coding, where the 16-bit field holds 0.
    {"96 kHz FLAC",
     [](MediaItemRecord& r) {
       r.streamFacts.coding = StreamFacts::kCodingFlac;
       r.streamFacts.samplingRate = 0;
       r.streamFacts.fullSamplingRate = 96000;
     },
     ColumnType::kSamplingRate, "\r96.000"},
    {"192 kHz ALAC",
     [](MediaItemRecord& r) {
       r.streamFacts.coding = StreamFacts::kCodingAlac;
       // The 16-bit rate is left as the ready-made item has it, so this also shows that the whole
       // rate is the one used for this coding.
       r.streamFacts.fullSamplingRate = 192000;
     },
     ColumnType::kSamplingRate, "\r192.000"},
    {"format of an MPEG item", [](MediaItemRecord&) {}, ColumnType::kFormat, "MP3"},
    {"format of an APE item", [](MediaItemRecord& r) { r.flags |= ItemFlag::kApe; }, ColumnType::kFormat, "APE"},
    {"format FLAC", [](MediaItemRecord& r) { r.streamFacts.coding = StreamFacts::kCodingFlac; }, ColumnType::kFormat,
     "FLAC"},
    {"format Vorbis", [](MediaItemRecord& r) { r.streamFacts.coding = StreamFacts::kCodingVorbis; },
     ColumnType::kFormat, "Vorbis"},
    {"format Opus", [](MediaItemRecord& r) { r.streamFacts.coding = StreamFacts::kCodingOpus; }, ColumnType::kFormat,
     "Opus"},
    {"format AAC", [](MediaItemRecord& r) { r.streamFacts.coding = StreamFacts::kCodingAac; }, ColumnType::kFormat,
     "AAC"},
    {"format ALAC", [](MediaItemRecord& r) { r.streamFacts.coding = StreamFacts::kCodingAlac; }, ColumnType::kFormat,
     "ALAC"},
    {"unknown type", [](MediaItemRecord&) {}, 14, ""},
    {"end type", [](MediaItemRecord&) {}, ColumnType::kEnd, ""},
};

TEST(ListColumnsTest, CellTextOfEachColumnType) {
  for (const CellCase& c : kCells) {
    // Every case starts from a fresh item, so a setter's change cannot reach the next case.
    CMediaItem item = fixtures::MakeItem(3);
    c.set(item.record);
    // The expectation lets the loop go on after a failure, and the name tells which row it was.
    EXPECT_EQ(CellText(item.record, c.type), c.text) << c.name;
  }
}

TEST(ListColumnsTest, RightAlignedTextsCarryTheMarkAndShowWithoutIt) {
  const CMediaItem item = fixtures::MakeItem(3);
  // Counts through the types as integers, so a new type up to kLast is tested as well and must be
  // added to the expected ones below if it is right-aligned.
  for (int type = ColumnType::kTitle; type <= ColumnType::kLast; ++type) {
    // Starts as false on each round, so that a value from the column before cannot pass for an
    // answer.
    bool right = false;
    const std::string shown = ShownText(CellText(item.record, type), &right);
    const bool expected = type == ColumnType::kTrackNumber || type == ColumnType::kBitRate ||
                          type == ColumnType::kSamplingRate || type == ColumnType::kPlayingTime;
    EXPECT_EQ(right, expected) << type;
    EXPECT_TRUE(shown.empty() || shown[0] != kRightAlignMark) << type;
  }
  // The second argument may be left out when the alignment is of no interest.
  EXPECT_EQ(ShownText("\r128"), "128");
  EXPECT_EQ(ShownText("left"), "left");
}

TEST(ListColumnsTest, LongPathIsCutOnAWholeCharacter) {
  CMediaItem item;
  // 254 single bytes, then a double-byte character across the 255-byte limit.
  std::string path(254, 'a');
  path += "表xyz";
  CopyText(item.record.fullPath, sizeof item.record.fullPath, path);
  // The path is 254 + 2 + 3 = 259 bytes. Byte 255 would be the first half of 表, so the cut falls
  // before it and 254 bytes remain; half a character would show as a wrong one.
  const std::string text = CellText(item.record, ColumnType::kFullPath);
  EXPECT_EQ(text, std::string(254, 'a'));
  // The copy command asks for the whole field.
  EXPECT_EQ(CellText(item.record, ColumnType::kFullPath, MediaItemRecord::kPathSize), path);
  CopyText(item.record.title, sizeof item.record.title, "表題");
  // The title is four bytes and the limit three: the second character would be split, so the
  // first, two bytes long, is what is left.
  EXPECT_EQ(CellText(item.record, ColumnType::kTitle, 3), "表");
}

// A cell shows an item's whole text where the item keeps one for the
// column's field; every other cell (numbers, codes, texts code page 932
// holds) is its code page 932 text, and CellText stays the fallback.
TEST(ListColumnsTest, KeptCellTextsAreThoseOfTheWholeFieldsOnly) {
  CMediaItem item = fixtures::MakeItem(1);
  // The accented and Korean letters have no place in code page 932, which is why the record alone
  // cannot hold these texts. The u8 literals fit a std::string up to C++17; from C++20 they have
  // another character type.
  const std::string title = u8"Jóga", artist = u8"아이유", path = u8"D:\\Björk\\Jóga.mp3";
  item.SetWholeText(WholeField::kTitle, title);
  item.SetWholeText(WholeField::kArtist, artist);
  item.SetWholeText(WholeField::kFullPath, path);
  // Set in the record alone, without a whole text, so the album belongs to the columns expected to
  // answer false below.
  CopyText(item.record.album, sizeof item.record.album, "表ソ能");
  std::string whole;
  EXPECT_TRUE(KeptCellText(item, ColumnType::kTitle, &whole));
  EXPECT_EQ(whole, title);
  EXPECT_TRUE(KeptCellText(item, ColumnType::kArtist, &whole));
  EXPECT_EQ(whole, artist);
  EXPECT_TRUE(KeptCellText(item, ColumnType::kFullPath, &whole));
  EXPECT_EQ(whole, path);
  // The path follows its medium's drive letter.
  item.record.fullPath[0] = 'E';
  EXPECT_TRUE(KeptCellText(item, ColumnType::kFullPath, &whole));
  // The whole text was set with D, so the letter is taken from the record at the time of the call.
  EXPECT_EQ(whole[0], 'E');
  for (const int type : {ColumnType::kAlbum, ColumnType::kTrackNumber, ColumnType::kBitRate, ColumnType::kGenre,
                         ColumnType::kComment, ColumnType::kFormat}) {
    // Adds the type to a failure message, which would otherwise not tell which column failed.
    SCOPED_TRACE(type);
    EXPECT_FALSE(KeptCellText(item, type, &whole));
  }
  // CellText goes on reading the record's field even when a whole text is kept; WholeCellText is
  // the one that prefers the kept text.
  EXPECT_EQ(CellText(item.record, ColumnType::kTitle), FieldText(item.record.title, sizeof item.record.title));
  EXPECT_EQ(WholeCellText(item, ColumnType::kTitle), title);
  // An item without whole texts keeps none.
  EXPECT_FALSE(KeptCellText(fixtures::MakeItem(2), ColumnType::kTitle, &whole));
}

TEST(ListColumnsTest, CaptionsOfTheTypes) {
  EXPECT_STREQ(ColumnCaption(ColumnType::kTitle), "ﾄﾗｯｸ名");
  EXPECT_STREQ(ColumnCaption(ColumnType::kBitRate), "ﾋﾞｯﾄﾚｰﾄ[bps]");
  EXPECT_STREQ(ColumnCaption(ColumnType::kPlayingTime), "曲時間[sec]");
  EXPECT_STREQ(ColumnCaption(ColumnType::kFormat), "形式");
  // A type outside the table gives an empty string and not a null pointer, which EXPECT_STREQ
  // tells apart.
  EXPECT_STREQ(ColumnCaption(14), "");
  EXPECT_STREQ(ColumnCaption(-1), "");
}

TEST(ListColumnsTest, LayoutEndsAtTypeZeroAndNarrowWidthsBecomeTen) {
  // Each entry is a width and then a type. The fourth has type 0 and ends the layout, so the fifth
  // is ignored although it is filled in.
  ColumnEntry layout[16] = {{3, 1}, {5, 4}, {120, 10}, {100, 0}, {100, 2}};
  const std::vector<ListColumn> columns = LayoutColumns(layout);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].type, 1);
  // A width of 3 becomes 10 but the next column keeps its 5, so not every width under ten is
  // raised.
  EXPECT_EQ(columns[0].width, 10);
  EXPECT_EQ(columns[1].width, 5);
  EXPECT_EQ(columns[2].width, 120);

  // An end in the first place gives no columns, whatever follows it, and so does a null layout.
  ColumnEntry empty[16] = {{100, 0}, {100, 1}};
  EXPECT_TRUE(LayoutColumns(empty).empty());
  EXPECT_TRUE(LayoutColumns(nullptr).empty());

  // No entry has type 0 here, so the reading must stop at the sixteenth by itself or it would run
  // past the array.
  ColumnEntry full[16];
  for (ColumnEntry& entry : full) entry = ColumnEntry{50, ColumnType::kTitle};
  EXPECT_EQ(LayoutColumns(full).size(), 16u);
}

TEST(ListColumnsTest, StoredLayoutFollowsDisplayOrderAndKeepsTheRest) {
  CSystemData settings;
  ColumnEntry* layout = settings.record.mediaListColumns;  // 1 4 3 2 5 7 6 10 12 8 9, then end
  // Columns 0..3 shown (image, title, artist, track) with artist moved first.
  const std::vector<int> order = {0, 2, 1, 3};
  // Widths go by column number, not by display position. Column 0, the image, has no entry, so
  // column n is entry n - 1 of the old layout. Display position 1 holds column 2, the artist with
  // width 60, which therefore becomes the first entry.
  const std::vector<int> widths = {20, 150, 60, 40};
  ColumnEntry before[16];
  // Copied first because StoreLayout changes the layout in place, and the entries it must leave
  // alone are compared with this copy.
  std::memcpy(before, layout, sizeof before);
  StoreLayout(layout, order, widths);
  EXPECT_EQ(layout[0].type, ColumnType::kArtist);
  EXPECT_EQ(layout[0].width, 60);
  EXPECT_EQ(layout[1].type, ColumnType::kTitle);
  EXPECT_EQ(layout[1].width, 150);
  EXPECT_EQ(layout[2].type, ColumnType::kTrackNumber);
  EXPECT_EQ(layout[2].width, 40);
  // Covers the columns that are not shown as well as the end entry: losing one of them would drop
  // a column from the settings.
  for (int i = 3; i < 16; ++i) {
    EXPECT_EQ(layout[i].type, before[i].type) << i;
    EXPECT_EQ(layout[i].width, before[i].width) << i;
  }
}

TEST(ListColumnsTest, InitialSortOptionToType) {
  EXPECT_EQ(InitialSortType(0), ColumnType::kAlbum);
  EXPECT_EQ(InitialSortType(1), ColumnType::kArtist);
  EXPECT_EQ(InitialSortType(2), ColumnType::kFileName);
  // Numbers outside 0 to 2, negative ones included, give kEnd.
  EXPECT_EQ(InitialSortType(3), ColumnType::kEnd);
  EXPECT_EQ(InitialSortType(-1), ColumnType::kEnd);
}

}  // namespace
