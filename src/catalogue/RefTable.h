#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/ItemRef.h"

// An ordered table of item references: key-map groups, search and
// favourites results, list view contents, play requests. The references
// point at items whose nodes never move (see ItemContainer); the table
// itself is rebuilt or appended to as a whole and addressed by index, so a
// compact vector holds its entries.
class CRefTable {
 public:
  // A table can take its entries' memory from a resource that outlives it
  // (a key map's, see KeyMap). A copy of it uses the heap again; a table
  // moved from it keeps the resource.
  using allocator_type = std::pmr::polymorphic_allocator<ItemRef>;
  CRefTable() = default;
  explicit CRefTable(const allocator_type& memory) : entries_(memory) {}

  static constexpr std::uint32_t kFileVersion = 0x00020000;
  // "Velmorandine_RefTableDatas", "REFT", version, count, then the entries.
  static constexpr std::size_t kFileHeaderSize = 38;
  static constexpr std::size_t kFileEntrySize = 36;  // list id, item id, selected

  void AddTail(const ItemRef& ref) { entries_.push_back(ref); }
  // Inserts before the entry at index (at the end when index is the count).
  void InsertBefore(std::size_t index, const ItemRef& ref);
  void RemoveTail() {
    if (!entries_.empty()) entries_.pop_back();
  }
  void RemoveAt(std::size_t index);
  // Drops every entry and gives back their memory.
  void RemoveAll() {
    entries_.clear();
    entries_.shrink_to_fit();
  }
  void Append(const CRefTable& other) { entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end()); }
  void Assign(const CRefTable& other);

  // Room for count more entries: a table filled in one go is sized exactly.
  void Reserve(std::size_t count) { entries_.reserve(entries_.size() + count); }

  std::size_t GetCount() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }
  ItemRef& operator[](std::size_t index) { return entries_[index]; }
  const ItemRef& operator[](std::size_t index) const { return entries_[index]; }
  std::pmr::vector<ItemRef>::iterator begin() { return entries_.begin(); }
  std::pmr::vector<ItemRef>::iterator end() { return entries_.end(); }
  std::pmr::vector<ItemRef>::const_iterator begin() const { return entries_.begin(); }
  std::pmr::vector<ItemRef>::const_iterator end() const { return entries_.end(); }

  // Writes the reference list file beside path, then replaces it: 0, or
  // kRefFileError with the cause in errorCause (reported to the user).
  Result SaveFile(const char* path);
  // Appends the entries of a reference list file, with no list or position
  // yet; the results of RefFileResults.h. A file that fails adds nothing.
  Result LoadFile(const char* path);

  int errorCause = 0;  // file cause of the last failed file operation

 private:
  std::pmr::vector<ItemRef> entries_;
};
