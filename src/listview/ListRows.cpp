/*
 * Holds the rows a list view shows and the history of lists it has shown. Both are filled from
 * reference tables and can be turned back into them: Assign or Insert resolves references to rows
 * and Capture writes them out, while CListHistory keeps bare places and rebuilds a table when the
 * view moves. Rows and places point into the media lists without owning them, so RemoveList and
 * DropList have to run before anything reads a row or place of a list that is gone.
 */
#include "listview/ListRows.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "listview/ListSort.h"
#include "listview/ListStyles.h"

ItemRef ListRow::Ref() const { return list->RefTo(position); }

bool CListRows::MakeRow(const ItemRef& ref, ListRow* row) {
  if (!ref.list) return false;
  // The list's item access puts in the drive letter of a removable medium.
  ref.list->items.GetAt(ref.position);
  *row = ListRow{ref.position, ref.list, ref.selected != 0, false};
  return true;
}

void CListRows::Assign(const CRefTable& table) {
  rows_.clear();
  rows_.reserve(table.GetCount());
  ListRow row;
  for (const ItemRef& ref : table)
    if (MakeRow(ref, &row)) rows_.push_back(row);
}

std::size_t CListRows::Insert(std::size_t index, const CRefTable& table) {
  std::vector<ListRow> added;
  added.reserve(table.GetCount());
  ListRow row;
  for (const ItemRef& ref : table)
    if (MakeRow(ref, &row)) added.push_back(row);
  // An index past the end is clamped, so 9 with four rows inserts at 4.
  const std::size_t at = std::min(index, rows_.size());
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  return added.size();
}

void CListRows::Remove(const std::vector<int>& indices) {
  // One pass with a read and a write position: removing {1, 2} from A B C D moves D into slot 1,
  // then cuts the size to 2. The indices must ascend without repeats, because next moves on only
  // at a match: with {1, 1, 3} it would stay on the second 1 and row 3 would be kept.
  std::size_t next = 0, kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (next < indices.size() && static_cast<std::size_t>(indices[next]) == i) {
      ++next;
      continue;
    }
    rows_[kept++] = rows_[i];
  }
  rows_.resize(kept);
}

std::size_t CListRows::RemoveList(const platform::Guid& listId) {
  const std::size_t before = rows_.size();
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                             [&](const ListRow& row) { return row.list->items.header.listId == listId; }),
              rows_.end());
  return before - rows_.size();
}

void CListRows::Sort(int type, bool playableFirst) {
  // Each row's key in its byte form, packed in one buffer: the comparisons
  // read that and never the items, which lie scattered over the lists'
  // nodes.
  struct Entry {
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t index;
    bool playable;
  };
  std::string keys;
  std::vector<Entry> entries;
  entries.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const MediaItemRecord& item = rows_[i].Item().record;
    const std::size_t offset = keys.size();
    AppendSortKey(item, type, &keys);
    entries.push_back(Entry{offset, static_cast<std::uint32_t>(keys.size() - offset), static_cast<std::uint32_t>(i),
                            IsPlayable(item.flags)});
  }
  // Taken only now that all keys are appended, since a growing string may move its buffer. That is
  // also why the entries hold offsets and not pointers.
  const char* base = keys.data();
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (playableFirst && a.playable != b.playable) return a.playable;
    // Characters compare as unsigned bytes here, so 83 comes after 41 even where char is signed.
    // Type 0 gives empty keys, which are all equal, and the stable sort then keeps the order
    // within each playable group.
    return std::string_view(base + a.offset, a.length) < std::string_view(base + b.offset, b.length);
  });
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  // Whole rows are copied, so the selected and focused marks travel with their items.
  for (const Entry& entry : entries) sorted.push_back(rows_[entry.index]);
  rows_.swap(sorted);
}

void CListRows::Capture(CRefTable* table) const {
  table->RemoveAll();
  table->Reserve(rows_.size());
  for (const ListRow& row : rows_) {
    ItemRef ref = row.Ref();
    ref.selected = row.selected ? 1 : 0;
    table->AddTail(ref);
  }
}

void CListHistory::Add(const CRefTable& table) {
  // With four entries and current_ at 1, entries 2 and 3 go and the new one becomes 2. The test is
  // needed because current_ is 0 in an empty history too, and the start of the range would then
  // lie past the end.
  if (!entries_.empty()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, entries_.end());
  std::vector<Place> entry;
  entry.reserve(table.GetCount());
  for (const ItemRef& ref : table)
    if (ref.list) entry.push_back(Place{ref.position, ref.list});
  entries_.push_back(std::move(entry));
  current_ = entries_.size() - 1;
}

void CListHistory::Clear() {
  entries_.clear();
  current_ = 0;
}

void CListHistory::DropList(const CMediaList* list) {
  // An entry that showed only that list's items goes with them.
  std::size_t kept = 0, current = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::vector<Place>& entry = entries_[i];
    // Add can store an entry without places; such an entry is kept, and only one emptied by this
    // call is dropped.
    const bool wasEmpty = entry.empty();
    entry.erase(std::remove_if(entry.begin(), entry.end(), [&](const Place& place) { return place.list == list; }),
                entry.end());
    // kept is the slot this entry will have, or the next survivor's slot if it is dropped. With
    // entries 0 to 3, current_ 2, and 0 and 2 dropped, current becomes 1, which is old entry 3. If
    // no later entry survives, the clamp below picks the last one.
    if (i == current_) current = kept;
    if (entry.empty() && !wasEmpty) continue;
    // An entry already in its slot is skipped, as moving a vector onto itself need not keep its
    // contents.
    if (kept != i) entries_[kept] = std::move(entry);
    ++kept;
  }
  entries_.resize(kept);
  current_ = kept == 0 ? 0 : (current < kept ? current : kept - 1);
}

void CListHistory::ToTable(const std::vector<Place>& entry, CRefTable* table) {
  table->RemoveAll();
  table->Reserve(entry.size());
  // Calls into each place's list, so every list still named in the entry must be alive.
  for (const Place& place : entry) table->AddTail(place.list->RefTo(place.position));
}

bool CListHistory::Back(CRefTable* table) {
  if (!CanGoBack()) return false;
  ToTable(entries_[--current_], table);
  return true;
}

bool CListHistory::Forward(CRefTable* table) {
  if (!CanGoForward()) return false;
  ToTable(entries_[++current_], table);
  return true;
}

bool CListHistory::Current(CRefTable* table) const {
  if (entries_.empty()) return false;
  ToTable(entries_[current_], table);
  return true;
}
