/*
 * Checks the pure functions that turn an item's state into what a list row looks like. A row style
 * comes from playability, selection and drop state, and a cell style is then derived from that row
 * style, so the first test feeds one result into the next call. The other tests cover the lookups
 * that follow: colours and font weight by style, background by column and image by item flags. No
 * state is shared between them.
 */
#include "listview/ListStyles.h"

#include <gtest/gtest.h>

#include "catalogue/MediaItem.h"

namespace {

TEST(ListStylesTest, RowAndCellStylesByPlayabilitySelectionDropAndFocus) {
  struct Case {
    bool playable, selected, drop, focused;
    CellStyle row, cell;
  };
  // The drop row overrides both playability and selection. Focus changes only the cell, never the
  // row: a selected playable row stays kNormalSelected while its focused cell becomes kNormalCell.
  const Case cases[] = {
      {true, false, false, false, CellStyle::kNormal, CellStyle::kNormal},
      {true, true, false, false, CellStyle::kNormalSelected, CellStyle::kNormalSelected},
      {false, false, false, false, CellStyle::kAbnormal, CellStyle::kAbnormal},
      {false, true, false, false, CellStyle::kAbnormalSelected, CellStyle::kAbnormalSelected},
      {true, true, true, false, CellStyle::kInsertionTarget, CellStyle::kInsertionTarget},
      {false, false, true, false, CellStyle::kInsertionTarget, CellStyle::kInsertionTarget},
      {true, true, false, true, CellStyle::kNormalSelected, CellStyle::kNormalCell},
      {false, true, false, true, CellStyle::kAbnormalSelected, CellStyle::kAbnormalCell},
      // The focused cell wins over the drop row.
      {true, false, true, true, CellStyle::kInsertionTarget, CellStyle::kNormalCell},
  };
  for (const Case& c : cases) {
    const CellStyle row = RowStyle(c.playable, c.selected, c.drop);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(CellStyleOf(row, c.playable, c.focused), c.cell);
  }
}

TEST(ListStylesTest, ColoursAndWeightsOfTheSevenStyles) {
  std::uint32_t colors[24];
  // Each entry gets a different value, so a colour taken from a wrong index cannot pass by chance.
  for (int i = 0; i < 24; ++i) colors[i] = 0x100u + static_cast<std::uint32_t>(i);
  // Each style owns three neighbouring entries: text, odd background, even background. Style 3
  // starts at 12, so it expects 0x10C, 0x10D and 0x10E.
  const int first[] = {0, 3, 12, 6, 9, 18, 21};
  const int weight[] = {400, 800, 400, 400, 800, 800, 800};
  // Styles count from 1, hence the s - 1. Both tables need an entry for a style before the count
  // may grow.
  for (int s = 1; s <= kCellStyleCount; ++s) {
    const StyleColors c = ColorsOf(colors, static_cast<CellStyle>(s));
    EXPECT_EQ(c.text, colors[first[s - 1]]) << s;
    EXPECT_EQ(c.oddBackground, colors[first[s - 1] + 1]) << s;
    EXPECT_EQ(c.evenBackground, colors[first[s - 1] + 2]) << s;
    EXPECT_EQ(FontWeightOf(static_cast<CellStyle>(s)), weight[s - 1]) << s;
  }
}

TEST(ListStylesTest, ImageColumnIsTheFirstOddColumn) {
  EXPECT_TRUE(TakesOddBackground(0));
  EXPECT_FALSE(TakesOddBackground(1));
  EXPECT_TRUE(TakesOddBackground(2));
}

TEST(ListStylesTest, RowImageByTagKindAndState) {
  struct Case {
    std::uint32_t flags;
    int image;
  };
  // The tag kind picks a group of three images and the state picks one inside it: 0 normal, 1
  // unplayable, 2 changed. An APE file with a changed time gives 12 + 2 = 14.
  const Case cases[] = {
      {ItemFlag::kId3v11 | ItemFlag::kReadComplete, 0},
      {ItemFlag::kId3v10 | ItemFlag::kMissing, 1},
      {ItemFlag::kId3v10 | ItemFlag::kTimeChanged, 2},
      {ItemFlag::kId3v2 | ItemFlag::kId3v11, 3},  // ID3v2 wins over ID3v1
      {ItemFlag::kRiffInfo | ItemFlag::kId3v10, 6},
      {ItemFlag::kRiffInfo | ItemFlag::kNotRead, 7},
      {ItemFlag::kReadComplete, 9},
      {ItemFlag::kTimeChanged | ItemFlag::kMissing, 10},  // unplayable beats changed
      {ItemFlag::kApe | ItemFlag::kId3v2, 12},
      {ItemFlag::kApe | ItemFlag::kTimeChanged, 14},
      {ItemFlag::kNotChecked, 9},  // only not-checked: still playable
      {ItemFlag::kRereadRequested, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowImage(c.flags), c.image) << std::hex << c.flags;
    EXPECT_LT(RowImage(c.flags), kRowImageCount);
  }
}

TEST(ListStylesTest, PlayableBelowTheTopFourBits) {
  // The low 28 bits are set together, so none of them alone makes an item unplayable.
  EXPECT_TRUE(IsPlayable(0x0FFFFFFFu));
  EXPECT_FALSE(IsPlayable(0x10000000u));
  EXPECT_FALSE(IsPlayable(0x40000000u));
}

}  // namespace
