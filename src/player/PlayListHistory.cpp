/*
 * Keeps paths newest first together with the index of the selected one, which is adjusted whenever
 * entries shift. Add checks the path, makes room through Remove and then inserts at the front.
 * Load rebuilds the list from the settings record, and Store writes it back over all the slots.
 */
#include "player/PlayListHistory.h"

#include <cstring>

#include "base/TextField.h"
#include "platform/CodePage.h"
#include "platform/WholePath.h"

// Counts bytes of the code page 932 form, not of the UTF-8: 50 full-width kana take 100 bytes
// here, though 150 in UTF-8.
bool CPlayListHistory::Fits(const std::string& path) {
  return !path.empty() && OpeningPath(path).size() <= kLongestPath;
}

std::string CPlayListHistory::OpeningPath(const std::string& path) {
  std::string narrow;
  return platform::Utf8ToCp932Fits(path, &narrow) ? narrow : platform::PathFallbackCp932(path);
}

int CPlayListHistory::IndexOf(const std::string& path) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[static_cast<std::size_t>(i)] == path) return i;
  return -1;
}

bool CPlayListHistory::Add(const std::string& path, bool select) {
  if (!Fits(path)) return false;
  const int found = IndexOf(path);
  // Remove corrects the selection first, then the insert shifts it by one. With selected_ 2 and an
  // equal entry at 4, Remove leaves 2 and the insert makes it 3, still the same entry.
  if (found >= 0) {
    Remove(found);
  } else if (Count() >= kLimit) {
    Remove(Count() - 1);
  }
  entries_.insert(entries_.begin(), path);
  if (select) {
    selected_ = 0;
  } else if (selected_ >= 0) {
    ++selected_;
  }
  return true;
}

void CPlayListHistory::MoveToTop(int index) {
  if (index < 0 || index >= Count()) return;
  // A copy, because erase would invalidate a reference to the entry.
  const std::string path = entries_[static_cast<std::size_t>(index)];
  entries_.erase(entries_.begin() + index);
  entries_.insert(entries_.begin(), path);
  selected_ = 0;
}

void CPlayListHistory::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  entries_.erase(entries_.begin() + index);
  if (selected_ == index) {
    selected_ = -1;
  } else if (selected_ > index) {
    --selected_;
  }
}

void CPlayListHistory::Load(const CSystemData& settings) {
  entries_.clear();
  selected_ = -1;
  const SystemDataRecord& record = settings.record;
  const int count = record.playListFileHistoryCount;
  if (count < 0 || count > kLimit) return;
  for (int i = 0; i < count; ++i) entries_.push_back(settings.WholePlayListFile(static_cast<std::size_t>(i)));
  // Must follow the loop, since Select checks the index against Count().
  Select(static_cast<signed char>(record.playListFileSelection[0]));
}

void CPlayListHistory::Store(CSystemData* settings) const {
  SystemDataRecord& record = settings->record;
  std::memset(record.playListFileHistory, 0, sizeof record.playListFileHistory);
  record.playListFileHistoryCount = Count();
  // Every entry fits: Add refuses the others. The slots after the last
  // keep no whole text.
  for (std::size_t i = 0; i < SystemDataRecord::kHistorySize; ++i)
    settings->SetWholePlayListFile(i, i < entries_.size() ? entries_[i] : std::string());
  // The index runs from -1 to kLimit - 1, so it fits one char.
  record.playListFileSelection[0] = static_cast<char>(selected_);
}
