#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"

// One shown row: where its item lives, and the marks the view keeps for it
// while the control's own selection is rearranged (a sort). The texts are
// made from the item whenever they are asked for, never stored.
struct ListRow {
  ItemPosition position;
  CMediaList* list;
  bool selected;
  bool focused;

  const CMediaItem& Item() const { return *position; }
  bool Playable() const { return Item().IsValid(); }
  // The reference the other views and the play request are given.
  ItemRef Ref() const;
};
static_assert(sizeof(ListRow) <= 32, "a shown row costs a few words beyond its item");

// The rows of a list view in display order.
class CListRows {
 public:
  // One row per reference that names a loaded item, in table order; the
  // rows take each reference's selected mark.
  void Assign(const CRefTable& table);
  void Clear() { rows_.clear(); }
  // Removes the rows at the indices (ascending).
  void Remove(const std::vector<int>& indices);
  // Removes every row of the media list with that identifier, from the
  // last row up; answers how many went.
  std::size_t RemoveList(const platform::Guid& listId);
  // Inserts one row per resolvable reference before index (at the end
  // when it is beyond); answers how many were inserted.
  std::size_t Insert(std::size_t index, const CRefTable& table);

  // Sorts by a column type, ascending (ListSort.h); rows that compare
  // equal keep their order.
  void Sort(int type, bool playableFirst);

  // References of every row in order, with the rows' selected marks.
  void Capture(CRefTable* table) const;

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  ListRow& operator[](std::size_t index) { return rows_[index]; }
  const ListRow& operator[](std::size_t index) const { return rows_[index]; }
  std::vector<ListRow>::iterator begin() { return rows_.begin(); }
  std::vector<ListRow>::iterator end() { return rows_.end(); }
  std::vector<ListRow>::const_iterator begin() const { return rows_.begin(); }
  std::vector<ListRow>::const_iterator end() const { return rows_.end(); }

 private:
  static bool MakeRow(const ItemRef& ref, ListRow* row);
  std::vector<ListRow> rows_;
};

// The lists a view has shown, with a current one: showing appends (and
// drops what lay after the current entry), back and forward move. An entry
// keeps only where each item lives (16 bytes a reference on 64 bits), in
// table order; references to no loaded item are left out, as showing
// leaves them out.
class CListHistory {
 public:
  void Add(const CRefTable& table);
  // The rows as shown, in their order: what Add of their capture keeps,
  // without reading the items.
  void Add(const CListRows& rows);
  void Clear();
  // Leaves out of every entry the places in that media list (it is going
  // or was rebuilt), so back and forward never show its freed items.
  void DropList(const CMediaList* list);
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ + 1 < entries_.size(); }
  // The entry that became current, into table; false when there is none
  // to go to (table unchanged).
  bool Back(CRefTable* table);
  bool Forward(CRefTable* table);
  bool Current(CRefTable* table) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Place {
    ItemPosition position;
    CMediaList* list;
  };
  static void ToTable(const std::vector<Place>& entry, CRefTable* table);
  // Appends entry as the current one, dropping what lay after the current.
  void Push(std::vector<Place> entry);

  std::vector<std::vector<Place>> entries_;
  std::size_t current_ = 0;  // meaningful while entries_ is not empty
};
