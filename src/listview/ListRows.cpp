#include "listview/ListRows.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "base/ParallelWork.h"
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

namespace {

// Below this many rows a sort is done before threads start.
constexpr std::size_t kParallelSortFrom = 20000;
// The key building waits for memory at every record, so more threads than
// that gain little; the merges halve them at every step.
constexpr unsigned kSortThreads = 8;
// How many rows ahead the key building asks for a record's fields.
constexpr std::size_t kAhead = 8;

}  // namespace

void CListRows::Sort(int type, bool playableFirst) {
  // Each row's key in its byte form, packed in one buffer a part: the
  // comparisons read those and never the items, which lie scattered over
  // the lists' nodes. The parts (consecutive rows) make their keys and sort
  // them side by side, a record a few rows ahead asked for while one is
  // read; then neighbouring parts are merged, the earlier part first among
  // equals, so the whole stays stable.
  struct Entry {
    const char* key;
    std::uint32_t length;
    std::uint32_t index;
    bool playable;
  };
  const std::size_t n = rows_.size();
  const int parts = static_cast<int>(ThreadsFor(n, kParallelSortFrom, kSortThreads));
  auto from = [&](int p) { return n * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts); };
  std::vector<std::string> keys(static_cast<std::size_t>(parts));
  std::vector<Entry> entries(n);
  auto before = [playableFirst](const Entry& a, const Entry& b) {
    if (playableFirst && a.playable != b.playable) return a.playable;
    return std::string_view(a.key, a.length) < std::string_view(b.key, b.length);
  };
  RunSideBySide(parts, [&](int p) {
    const std::size_t begin = from(p), end = from(p + 1);
    std::string& mine = keys[static_cast<std::size_t>(p)];
    std::vector<std::size_t> offsets(end - begin + 1);
    for (std::size_t i = begin; i < end; ++i) {
      if (i + kAhead < end) PrefetchSortKey(rows_[i + kAhead].Item().record, type);
      const MediaItemRecord& item = rows_[i].Item().record;
      offsets[i - begin] = mine.size();
      AppendSortKey(item, type, &mine);
      entries[i] = Entry{nullptr, 0, static_cast<std::uint32_t>(i), IsPlayable(item.flags)};
    }
    offsets[end - begin] = mine.size();
    // The buffer has stopped growing: the keys stay where they are now.
    for (std::size_t i = begin; i < end; ++i) {
      entries[i].key = mine.data() + offsets[i - begin];
      entries[i].length = static_cast<std::uint32_t>(offsets[i - begin + 1] - offsets[i - begin]);
    }
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(begin),
                     entries.begin() + static_cast<std::ptrdiff_t>(end), before);
  });
  std::vector<Entry> merged(n);
  for (int width = 1; width < parts; width *= 2) {
    const int pairs = (parts + 2 * width - 1) / (2 * width);
    RunSideBySide(pairs, [&](int q) {
      const int a = q * 2 * width;
      const std::size_t begin = from(a), middle = from(std::min(a + width, parts)),
                        end = from(std::min(a + 2 * width, parts));
      std::merge(
          entries.begin() + static_cast<std::ptrdiff_t>(begin), entries.begin() + static_cast<std::ptrdiff_t>(middle),
          entries.begin() + static_cast<std::ptrdiff_t>(middle), entries.begin() + static_cast<std::ptrdiff_t>(end),
          merged.begin() + static_cast<std::ptrdiff_t>(begin), before);
    });
    entries.swap(merged);
  }
  std::vector<ListRow> sorted;
  sorted.reserve(n);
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
  std::vector<Place> entry;
  entry.reserve(table.GetCount());
  for (const ItemRef& ref : table)
    if (ref.list) entry.push_back(Place{ref.position, ref.list});
  Push(std::move(entry));
}

void CListHistory::Add(const CListRows& rows) {
  std::vector<Place> entry;
  entry.reserve(rows.size());
  for (const ListRow& row : rows) entry.push_back(Place{row.position, row.list});
  Push(std::move(entry));
}

void CListHistory::Push(std::vector<Place> entry) {
  if (!entries_.empty()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, entries_.end());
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
