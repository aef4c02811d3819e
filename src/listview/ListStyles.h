#pragma once

#include <cstdint>

#include "settings/SystemData.h"

// The seven ways a list view draws a row or a cell, in the order of the
// settings' list colours.
enum class CellStyle {
  kNormal = 1,
  kNormalSelected,
  kInsertionTarget,  // the drop row while rows are dragged
  kAbnormal,
  kAbnormalSelected,
  kNormalCell,  // the focused cell
  kAbnormalCell,
};
constexpr int kCellStyleCount = 7;

// A style's text colour and the backgrounds of odd and even columns (RGB,
// red in the low byte).
struct StyleColors {
  std::uint32_t text;
  std::uint32_t oddBackground;
  std::uint32_t evenBackground;
};
StyleColors ColorsOf(const std::uint32_t (&listColors)[SystemDataRecord::kListColorCount], CellStyle style);
// 800 for the selected and focused-cell styles, 400 for the others.
int FontWeightOf(CellStyle style);

// The style of a whole row (its background and its unfocused cells).
CellStyle RowStyle(bool playable, bool selected, bool dropRow);
// The style of the cell at display position p of a row drawn in rowStyle.
CellStyle CellStyleOf(CellStyle rowStyle, bool playable, bool focusedCell);
// Whether the cell at display position p takes the odd background: the
// image column, position 0, counts as the first, odd column.
constexpr bool TakesOddBackground(int position) { return position % 2 == 0; }

// The row image of an item by its flags word: a base by its tag kind, then
// +1 when it is unplayable, +2 when it is playable but its file changed.
int RowImage(std::uint32_t flags);
constexpr int kRowImageCount = 15;

// The one playability test of an item's flags word.
constexpr bool IsPlayable(std::uint32_t flags) { return flags < 0x10000000u; }
