/*
 * Chooses how a row or cell looks from its state: style, colours, font weight and image. RowStyle
 * decides for the whole row, CellStyleOf may replace that for a single cell, and the resulting
 * style then selects colours and weight.
 */
#include "listview/ListStyles.h"

#include "catalogue/MediaItem.h"

StyleColors ColorsOf(const std::uint32_t (&listColors)[SystemDataRecord::kListColorCount], CellStyle style) {
  // First colour index of each style; 15 to 17 are not used by any.
  static const int kFirst[kCellStyleCount] = {0, 3, 12, 6, 9, 18, 21};
  // Styles count from 1, the table from 0; each style owns three colours in a row, so style 2 uses
  // 3, 4 and 5.
  const int first = kFirst[static_cast<int>(style) - 1];
  return StyleColors{listColors[first], listColors[first + 1], listColors[first + 2]};
}

int FontWeightOf(CellStyle style) {
  switch (style) {
    case CellStyle::kNormal:
    case CellStyle::kInsertionTarget:
    case CellStyle::kAbnormal: return 400;
    default: return 800;
  }
}

CellStyle RowStyle(bool playable, bool selected, bool dropRow) {
  // The drop row mark outranks selection and playability.
  if (dropRow) return CellStyle::kInsertionTarget;
  if (selected) return playable ? CellStyle::kNormalSelected : CellStyle::kAbnormalSelected;
  return playable ? CellStyle::kNormal : CellStyle::kAbnormal;
}

CellStyle CellStyleOf(CellStyle rowStyle, bool playable, bool focusedCell) {
  if (focusedCell) return playable ? CellStyle::kNormalCell : CellStyle::kAbnormalCell;
  return rowStyle;
}

int RowImage(std::uint32_t flags) {
  // Images come in threes per tag kind: playable, unplayable, time changed. The first matching tag
  // wins. A playable ID3v2 item with a changed time gives 3 + 2 = 5; an unplayable one gives 4
  // whatever its time flag.
  int base = 9;  // no tag
  if (flags & ItemFlag::kApe)
    base = 12;
  else if (flags & ItemFlag::kId3v2)
    base = 3;
  else if (flags & ItemFlag::kRiffInfo)
    base = 6;
  else if (flags & (ItemFlag::kId3v10 | ItemFlag::kId3v11))
    base = 0;
  if (!IsPlayable(flags)) return base + 1;
  return base + ((flags & ItemFlag::kTimeChanged) ? 2 : 0);
}
