#pragma once

#include <string>
#include <vector>

#include "settings/SystemData.h"

// The playlist pane's history of item-list files: full paths, whole (UTF-8),
// newest first, at most ten, one of them selected (or none). The settings
// keep it in ten 128-byte slots of code page 932 paths (a whole path by the
// fallback that opens the file, the whole path beside it); a path whose
// code page 932 form does not fit a slot is never kept, since a cut path
// would name another file, or none.
class CPlayListHistory {
 public:
  static constexpr int kLimit = static_cast<int>(SystemDataRecord::kHistorySize);
  // Longest path a slot holds, without its zero.
  static constexpr std::size_t kLongestPath = SystemDataRecord::kTextSize - 1;

  const std::vector<std::string>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  // -1 for none.
  int Selected() const { return selected_; }
  int IndexOf(const std::string& path) const;

  static bool Fits(const std::string& path);
  // The code page 932 path that opens the file of an entry.
  static std::string OpeningPath(const std::string& path);

  // Puts path at the top: an equal entry (same bytes) leaves its place,
  // otherwise the oldest goes when ten are held. With select the new entry
  // becomes the selected one; without, the selection stays on its entry
  // (none when that entry left). False, and nothing changes, for a path
  // that does not fit a slot.
  bool Add(const std::string& path, bool select);
  // Moves entry index to the top and selects it.
  void MoveToTop(int index);
  // Removes entry index; the selection stays on its entry (none when it
  // was the one removed).
  void Remove(int index);
  void Select(int index) { selected_ = index >= 0 && index < Count() ? index : -1; }

  // The saved history; a count outside 0 to 10 reads as an empty history,
  // a saved selection outside the entries as none.
  void Load(const CSystemData& settings);
  void Store(CSystemData* settings) const;

 private:
  std::vector<std::string> entries_;
  int selected_ = -1;
};
