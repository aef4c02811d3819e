#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/MediaItem.h"
#include "settings/SystemData.h"

// ColumnType, the codes the settings' column blocks store, is defined with the
// record (settings/SystemData.h).

// The first byte of a cell text that is drawn right-aligned; the drawing
// and every reader of the text leave it out.
constexpr char kRightAlignMark = '\r';
// A cell text is at most this many bytes when drawn or read.
constexpr std::size_t kCellTextLimit = 255;

// The header caption of a column type (code page 932); empty for unknown.
const char* ColumnCaption(int type);

// The text of one cell: right-aligned types begin with kRightAlignMark.
// Cut to limit bytes on a whole character (the copy command takes it whole).
std::string CellText(const MediaItemRecord& item, int type, std::size_t limit = kCellTextLimit);
// The text as shown: without the mark, and whether it was there.
std::string ShownText(const std::string& cellText, bool* rightAligned = nullptr);
// The cell's text whole, as shown and copied (UTF-8, no mark, not cut):
// the item's whole text where the column shows one that code page 932
// lacks. The code page 932 CellText stays what the files and the CSV get.
std::string WholeCellText(const CMediaItem& item, int type);
// Whether the item keeps a whole text for the column's field, which the
// cell shows in place of CellText's fallback; *whole gets it (UTF-8). False
// where CellText is all of it (most items), so a view converts no more
// than before.
bool KeptCellText(const CMediaItem& item, int type, std::string* whole);

// One column after the image column, as built from a layout entry.
struct ListColumn {
  int type;
  int width;
};
constexpr int kImageColumnWidth = 20;

// The columns of a layout in order: up to its first type 0, at most 16;
// a width below 5 becomes 10.
std::vector<ListColumn> LayoutColumns(const ColumnEntry* layout);

// Writes the user's widths and order back into the layout. order[p] is the
// control column shown at display position p (position 0 being the image
// column) and widths[c] the width of control column c; column c >= 1 was
// built from layout entry c. Entries beyond the shown columns keep what
// they held.
void StoreLayout(ColumnEntry* layout, const std::vector<int>& order, const std::vector<int>& widths);

// The sort type of the settings' initial-sort option: album, artist, file
// name, or 0 (no key) for any other value.
int InitialSortType(int initialSortOption);
