#include "catalogue/WholeTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/KeptText.h"
#include "base/TextField.h"
#include "catalogue/MediaItem.h"
#include "platform/CodePage.h"

namespace {

std::string FieldOf(const CMediaItem& item, WholeField field) {
  return std::string(FieldText(item.Field(field), CMediaItem::FieldSize(field)));
}

TEST(WholeTexts, ATextCodePage932HoldsIsStoredAsTodayAndKeepsNoWholeText) {
  // Code page 932 has the plain Greek and Cyrillic letters.
  const char* const texts[] = {u8"Plain", u8"音楽の森", u8"ｶﾀｶﾅ", u8"①②", u8"Кириллица", u8"αβγ", u8""};
  for (const char* text : texts) {
    CMediaItem item;
    item.SetWholeText(WholeField::kTitle, text);
    EXPECT_EQ(FieldOf(item, WholeField::kTitle), platform::Utf8ToCp932(text)) << text;
    EXPECT_FALSE(item.HasWholeText(WholeField::kTitle)) << text;
    EXPECT_TRUE(item.wholeTexts.empty()) << text;  // no memory for the common case
    EXPECT_EQ(item.WholeText(WholeField::kTitle), text);
  }
}

TEST(WholeTexts, ATextCodePage932LacksIsKeptWholeBesideItsFallback) {
  const char* const texts[] = {
      u8"Björk - Jóga", u8"Ελληνικά",   u8"Україна", u8"안녕하세요", u8"你们说话",  // 们 and 话 are not JIS
      u8"Smile 😀",      u8"Cafe\u0301",                                             // a decomposed accent
  };
  for (const char* text : texts) {
    CMediaItem item;
    item.SetWholeText(WholeField::kArtist, text);
    EXPECT_TRUE(item.HasWholeText(WholeField::kArtist)) << text;
    EXPECT_EQ(item.WholeText(WholeField::kArtist), text);
    // The field holds what the system's conversion gives, never the whole.
    std::string narrow;
    EXPECT_FALSE(platform::Utf8ToCp932Fits(text, &narrow));
    EXPECT_EQ(FieldOf(item, WholeField::kArtist), narrow) << text;
    EXPECT_FALSE(item.HasWholeText(WholeField::kTitle));
  }
}

TEST(WholeTexts, AFieldChangedBehindTheWholeTextDropsIt) {
  CMediaItem item;
  item.SetWholeText(WholeField::kAlbum, u8"Hoppípolla");
  ASSERT_TRUE(item.HasWholeText(WholeField::kAlbum));
  // Code that knows only the record (an edit in code page 932) writes the field.
  CopyText(item.record.album, sizeof item.record.album, "Other");
  EXPECT_FALSE(item.HasWholeText(WholeField::kAlbum));
  EXPECT_EQ(item.WholeText(WholeField::kAlbum), "Other");
  // Setting a text that fits takes the whole one away.
  item.SetWholeText(WholeField::kComment, u8"Motörhead");
  item.SetWholeText(WholeField::kComment, u8"Motorhead");
  EXPECT_FALSE(item.HasWholeText(WholeField::kComment));
  EXPECT_EQ(FieldOf(item, WholeField::kComment), "Motorhead");
}

TEST(WholeTexts, CopiesCarryTheWholeTextsAndResetDropsThem) {
  const std::string title = u8"Beyoncé", name = u8"02 Beyoncé";
  CMediaItem item;
  item.SetWholeText(WholeField::kTitle, title);
  item.SetWholeText(WholeField::kFileName, name);
  CMediaItem copy = item;
  item.SetWholeText(WholeField::kTitle, u8"Changed é");
  EXPECT_EQ(copy.WholeText(WholeField::kTitle), title);
  EXPECT_EQ(copy.WholeText(WholeField::kFileName), name);
  CMediaItem assigned;
  assigned = copy;
  EXPECT_EQ(assigned.WholeText(WholeField::kFileName), name);
  assigned.Reset();
  EXPECT_TRUE(assigned.wholeTexts.empty());
  EXPECT_EQ(assigned.WholeText(WholeField::kFileName), "");
}

TEST(WholeTexts, TrimmingTheFieldsTrimsTheirWholeTexts) {
  CMediaItem item;
  item.SetWholeText(WholeField::kTitle, u8"Café del Mar   ");
  item.TrimTextFields();
  EXPECT_TRUE(item.HasWholeText(WholeField::kTitle));
  const std::string trimmed = u8"Café del Mar";
  EXPECT_EQ(item.WholeText(WholeField::kTitle), trimmed);
}

TEST(WholeTexts, ALongTextIsCutInItsFieldAndKeptWhole) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += u8"ö";  // 80 bytes of UTF-8
  for (int i = 0; i < 40; ++i) text += u8"日本";
  CMediaItem item;
  item.SetWholeText(WholeField::kComment, text);
  EXPECT_LT(FieldOf(item, WholeField::kComment).size(), 128u);
  EXPECT_EQ(item.WholeText(WholeField::kComment), text);
}

TEST(WholeTexts, APathThatDoesNotFitGetsAFallbackThatFits) {
  const std::string path = u8"C:\\music\\Sigur Rós\\Hoppípolla.mp3";
  CMediaItem item;
  item.SetWholeText(WholeField::kFullPath, path);
  EXPECT_TRUE(item.HasWholeText(WholeField::kFullPath));
  EXPECT_EQ(item.WholeText(WholeField::kFullPath), path);
  const std::string fallback = FieldOf(item, WholeField::kFullPath);
  EXPECT_EQ(fallback.substr(0, 9), "C:\\music\\");
  // The fallback is code page 932 text that converts back unchanged.
  EXPECT_TRUE(platform::Utf8FitsCp932(platform::Cp932ToUtf8(fallback))) << fallback;
}

// A typed text is cut where its code page 932 form ends within the field:
// a character code page 932 lacks counts as its fallback's bytes, and no
// character is split.
TEST(WholeTexts, ATypedTextIsCutWhereItsFallbackEndsInTheField) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string cut;
  };
  const std::string kana = u8"曲曲曲";  // two bytes each in code page 932
  const Case cases[] = {
      {u8"Sigur Rós", 255, u8"Sigur Rós"},
      {kana, 5, u8"曲曲"},
      {u8"a아이유", 3, u8"a아이"},    // Hangul: one '?' each
      {u8"아이유曲", 4, u8"아이유"},  // the two-byte character does not fit behind three
      {u8"smile 🎵", 6, u8"smile "},   // a character outside the basic plane, not half of one
      {u8"", 10, u8""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CutWholeText(c.text, c.limit), c.cut);
    std::string narrow;
    platform::Utf8ToCp932Fits(CutWholeText(c.text, c.limit), &narrow);
    EXPECT_LE(narrow.size(), c.limit);
  }
}

}  // namespace
