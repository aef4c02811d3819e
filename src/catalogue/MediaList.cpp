#include "catalogue/MediaList.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "base/StringTool.h"
#include "base/results/EngineResults.h"
#include "platform/Processors.h"

namespace {

// Below this many items a list is indexed faster than threads start.
constexpr std::size_t kParallelFrom = 2000;

}  // namespace

const char* CMediaList::KeyText(const MediaItemRecord& r, int index, std::size_t* size) {
  switch (index) {
    case kTitleKey: *size = sizeof r.title; return r.title;
    case kAlbumKey: *size = sizeof r.album; return r.album;
    case kArtistKey: *size = sizeof r.artist; return r.artist;
    case kCommentKey: *size = sizeof r.comment; return r.comment;
    case kFolderNameKey: *size = sizeof r.folderName; return r.folderName;
    case kGenreNameKey: *size = sizeof r.genreName; return r.genreName;
    default: *size = sizeof r.fileName; return r.fileName;
  }
}

namespace {

// How many items ahead a walk asks for the record memory it reads next:
// the records are far larger than the caches, and a walk that waits for
// each in turn spends most of its time waiting.
constexpr std::size_t kAhead = 8;

inline void Prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace

void KeyMap::clear() {
  for (std::size_t i = 0; i < size_; ++i) entries_[i].~value_type();
  entries_ = nullptr;
  size_ = 0;
  std::vector<std::uint32_t>().swap(slots_);
  std::vector<std::uint32_t>().swap(hashes_);
}

std::size_t KeyMap::Find(std::string_view key) const {
  if (slots_.empty()) return size_;
  const std::uint32_t hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
    const std::size_t index = slots_[at] - 1;
    if (hashes_[index] == hash && entries_[index].first == key) return index;
  }
  return size_;
}

// The build of one key map. The walk over the items normalises and stores
// the key of every run of equal texts and notes each item's run; the keys are
// then told apart from the compact list of runs, away from the records that
// the walk pushes through the caches; then the map's entries are made with
// tables of exactly the room for their items, and a second walk fills them.
class CMediaList::KeyMapBuilder {
 public:
  KeyMapBuilder(int index, KeyMap& map, KeyStore& store, std::size_t count) : index_(index), map_(map), store_(store) {
    entryOf_.reserve(count);
  }

  const char* Field(const MediaItemRecord& record) const {
    std::size_t size = 0;
    return KeyText(record, index_, &size);
  }

  void Add(const MediaItemRecord& record) {
    std::size_t size = 0;
    const char* at = KeyText(record, index_, &size);
    const std::size_t length = strnlen(at, size);
    // The items of one folder follow each other and share most of their
    // texts: the text of the item before gives its key again without being
    // normalised again.
    if (previous_ == nullptr || previousLength_ != length || std::memcmp(previous_, at, length) != 0) {
      // Fields of items made in memory need not end in a zero; the string
      // tool reads up to one.
      char text[MediaItemRecord::kPathSize + 1];
      char key[kKeySize];
      std::memcpy(text, at, length);
      text[length] = '\0';
      CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
      runKeys_.push_back(store_.Store(key));
      runHashes_.push_back(KeyMap::Hash(runKeys_.back()));
      previous_ = at;
      previousLength_ = length;
    }
    entryOf_.push_back(static_cast<std::uint32_t>(runKeys_.size() - 1));
  }

  // Gives every run the entry of its key, a new one for a key not seen in
  // an earlier run, then every item the entry of its run; counts each
  // entry's items.
  void FindEntries() {
    const std::size_t runs = runKeys_.size();
    std::vector<std::uint32_t>& slots = map_.slots_;
    std::vector<std::uint32_t>& hashes = map_.hashes_;
    slots.assign(SlotsFor(runs), 0);
    std::size_t mask = slots.size() - 1;
    std::vector<std::uint32_t> entryOfRun(runs);
    for (std::size_t r = 0; r < runs; ++r) {
      if (r + kAhead < runs) Prefetch(&slots[runHashes_[r + kAhead] & mask]);
      const std::uint32_t hash = runHashes_[r];
      std::size_t at = hash & mask;
      for (; slots[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t entry = slots[at] - 1;
        if (hashes[entry] == hash && keys_[entry] == runKeys_[r]) break;
      }
      if (slots[at] == 0) {
        slots[at] = static_cast<std::uint32_t>(keys_.size()) + 1;
        keys_.push_back(runKeys_[r]);
        hashes.push_back(hash);
      }
      entryOfRun[r] = slots[at] - 1;
    }
    std::vector<std::string_view>().swap(runKeys_);
    std::vector<std::uint32_t>().swap(runHashes_);
    counts_.assign(keys_.size(), 0);
    for (std::uint32_t& entry : entryOf_) ++counts_[entry = entryOfRun[entry]];
    // Far fewer keys than runs: an index of their own size.
    if (SlotsFor(keys_.size()) < slots.size()) {
      slots.assign(SlotsFor(keys_.size()), 0);
      mask = slots.size() - 1;
      for (std::uint32_t entry = 0; entry < keys_.size(); ++entry) {
        std::size_t at = hashes[entry] & mask;
        while (slots[at] != 0) at = (at + 1) & mask;
        slots[at] = entry + 1;
      }
    }
  }

  // Makes the map's entries, each table with room for its items.
  void MakeEntries() {
    const std::size_t count = keys_.size();
    CRefTable::allocator_type memory(map_.memory_);
    map_.entries_ = static_cast<KeyMap::value_type*>(
        map_.memory_->allocate(count * sizeof(KeyMap::value_type), alignof(KeyMap::value_type)));
    for (std::size_t i = 0; i < count; ++i) {
      new (&map_.entries_[i])
          KeyMap::value_type(std::piecewise_construct, std::forward_as_tuple(keys_[i]), std::forward_as_tuple(memory));
      ++map_.size_;
      map_.entries_[i].second.Reserve(counts_[i]);
    }
    std::vector<std::string_view>().swap(keys_);
    std::vector<std::uint32_t>().swap(counts_);
  }

  void Fill(std::size_t item, const ItemRef& ref) { map_.entries_[entryOf_[item]].second.AddTail(ref); }

 private:
  // A power of two, at least twice count.
  static std::size_t SlotsFor(std::size_t count) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
  }

  const int index_;
  KeyMap& map_;
  KeyStore& store_;
  std::vector<std::uint32_t> entryOf_;     // the run, then the entry of the i-th item
  std::vector<std::string_view> runKeys_;  // the key of each run
  std::vector<std::uint32_t> runHashes_;   // and its hash
  std::vector<std::string_view> keys_;     // of each entry, while the map is built
  std::vector<std::uint32_t> counts_;      // items of each entry
  const char* previous_ = nullptr;
  std::size_t previousLength_ = 0;
};

void CMediaList::BuildKeyMapSet(const int* indices, int count, const std::vector<ItemPosition>& positions,
                                const std::vector<platform::Guid>& itemIds) {
  const std::size_t items = positions.size();
  std::vector<std::unique_ptr<KeyMapBuilder>> builders;
  for (int i = 0; i < count; ++i)
    builders.push_back(std::make_unique<KeyMapBuilder>(indices[i], keyMaps[indices[i]], keyStores_[indices[i]], items));
  // One walk reads the fields of all these maps while an item's record is
  // at hand: the records are far larger than the caches, and every walk
  // over them waits for memory again.
  for (std::size_t i = 0; i < items; ++i) {
    if (i + kAhead < items)
      for (const auto& builder : builders) Prefetch(builder->Field(positions[i + kAhead]->record));
    // The key texts are not paths, so the walk needs no drive-letter
    // rewrite and reads the items without changing them.
    const MediaItemRecord& record = positions[i]->record;
    for (const auto& builder : builders) builder->Add(record);
  }
  for (const auto& builder : builders) {
    builder->FindEntries();
    builder->MakeEntries();
  }
  ItemRef ref;
  ref.list = this;
  ref.listId = this->items.header.listId;
  for (std::size_t i = 0; i < items; ++i) {
    ref.position = positions[i];
    ref.itemId = itemIds[i];
    for (const auto& builder : builders) builder->Fill(i, ref);
  }
}

Result CMediaList::BuildKeyMaps() {
  const std::size_t count = items.GetCount();
  if (count == 0) return kKeyMapsNoItems;
  ClearKeyMaps();
  // The walks know the records they read next from the items' positions,
  // taken in one walk of the list.
  std::vector<ItemPosition> positions;
  std::vector<platform::Guid> itemIds;
  positions.reserve(count);
  itemIds.reserve(count);
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
    positions.push_back(at);
    itemIds.push_back(at->record.itemId);
  }
  // The seven maps share nothing but the items they read, so they are
  // built side by side on the processors this process may use, each thread
  // taking every n-th map of this order: the two with a key per item
  // (title, file name) first, so that two threads share the work evenly.
  static constexpr int kOrder[kKeyMapCount] = {kTitleKey,  kFileNameKey, kAlbumKey,    kFolderNameKey,
                                               kArtistKey, kCommentKey,  kGenreNameKey};
  const unsigned processors = count >= kParallelFrom ? platform::UsableProcessors() : 1;
  const int sets = processors < static_cast<unsigned>(kKeyMapCount) ? static_cast<int>(processors) : kKeyMapCount;
  std::exception_ptr failure[kKeyMapCount];
  auto build = [&](int set) {
    try {
      int indices[kKeyMapCount];
      int n = 0;
      for (int i = set; i < kKeyMapCount; i += sets) indices[n++] = kOrder[i];
      BuildKeyMapSet(indices, n, positions, itemIds);
    } catch (...) {
      failure[set] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  int started = 1;
  try {
    for (; started < sets; ++started) workers.emplace_back(build, started);
  } catch (const std::system_error&) {
    // No more threads: the rest is built here.
  }
  build(0);
  for (int set = started; set < sets; ++set) build(set);
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& thrown : failure) {
    if (thrown) {
      ClearKeyMaps();
      std::rethrow_exception(thrown);
    }
  }
  return kResultOk;
}

std::string_view CMediaList::KeyStore::Store(std::string_view key) {
  if (key.empty()) return std::string_view();
  // Keys are shorter than kKeySize, far below a block.
  if (blocks_.empty() || kBlockSize - used_ < key.size()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, key.data(), key.size());
  used_ += key.size();
  return std::string_view(at, key.size());
}

void CMediaList::KeyStore::Clear() {
  blocks_.clear();
  used_ = kBlockSize;
}

const std::vector<CMediaList::KeyEntry>& CMediaList::Keys(int index) {
  std::vector<KeyEntry>& keys = keyLists_[index];
  const KeyMap& map = keyMaps[index];
  if (keys.size() != map.size()) {
    // The map's entries stay in place, so the array can point at its tables.
    keys.clear();
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back({entry.first, &entry.second});
  }
  return keys;
}

ItemRef CMediaList::RefTo(ItemPosition position) {
  ItemRef ref;
  ref.position = position;
  ref.list = this;
  ref.itemId = position->record.itemId;
  ref.listId = items.header.listId;
  return ref;
}

void CMediaList::ReferToAll(CRefTable* table) {
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) table->AddTail(RefTo(at));
}

void CMediaList::ClearKeyMaps() {
  for (int k = 0; k < kKeyMapCount; ++k) {
    // The map lets go of its entries before their memory goes.
    keyMaps[k].clear();
    keyMemory_[k].release();
  }
  for (KeyStore& store : keyStores_) store.Clear();
  for (std::vector<KeyEntry>& keys : keyLists_) std::vector<KeyEntry>().swap(keys);
}

void CMediaList::Clear() {
  ClearKeyMaps();
  items.RemoveAll();
  errorLog.Clear();
}

Result CMediaList::CopyFrom(const CMediaList& other) {
  if (&other == this) return BuildKeyMaps();
  ClearKeyMaps();
  items.RemoveAll();
  errorLog.Clear();
  items.CopyFrom(other.items);
  errorLog.CopyFrom(other.errorLog);
  return BuildKeyMaps();
}
