#include "catalogue/MediaList.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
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

void CMediaList::BuildKeyMap(int k, const std::vector<ItemPosition>& positions) {
  KeyMap& map = keyMaps[k];
  const std::size_t count = positions.size();
  std::size_t size = 0;
  auto field = [&](std::size_t i) { return KeyText(positions[i]->record, k, &size); };
  // Room for as many keys as there are changes of text from one item to the
  // next, at most one per item: the map never grows step by step.
  std::size_t changes = 0;
  const char* last = nullptr;
  std::size_t lastLength = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) Prefetch(field(i + kAhead));
    const char* text = field(i);
    const std::size_t length = strnlen(text, size);
    if (!last || length != lastLength || std::memcmp(last, text, length) != 0) ++changes;
    last = text;
    lastLength = length;
  }
  map.reserve(changes);
  std::vector<CRefTable*> tableOf(count);  // the table of the i-th item
  char text[MediaItemRecord::kPathSize + 1];
  char key[kKeySize];
  const char* previous = nullptr;
  std::size_t previousLength = 0;
  CRefTable* table = nullptr;
  // The key texts are not paths, so the walk needs no drive-letter rewrite
  // and reads the items without changing them.
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) Prefetch(field(i + kAhead));
    const char* at = field(i);
    const std::size_t length = strnlen(at, size);
    // The items of one folder follow each other and share most of their
    // texts: the text of the item before gives its table again without
    // being normalised again.
    if (!table || previousLength != length || std::memcmp(previous, at, length) != 0) {
      // Fields of items made in memory need not end in a zero; the string
      // tool reads up to one.
      std::memcpy(text, at, length);
      text[length] = '\0';
      CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
      // One look-up: the key goes into the store first and is taken back
      // when the map has it already.
      const std::string_view stored = keyStores_[k].Store(key);
      const auto found = map.try_emplace(stored);
      if (!found.second) keyStores_[k].Unstore(stored);
      table = &found.first->second;
    }
    table->Announce();
    tableOf[i] = table;
    previous = at;
    previousLength = length;
  }
  // Each table gets exactly the room for its entries, then the entries in
  // list order.
  for (auto& entry : map) entry.second.ReserveAnnounced();
  ItemRef ref;
  ref.list = this;
  ref.listId = items.header.listId;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) Prefetch(&positions[i + kAhead]->record.itemId);
    ref.position = positions[i];
    ref.itemId = positions[i]->record.itemId;
    tableOf[i]->AddTail(ref);
  }
}

Result CMediaList::BuildKeyMaps() {
  const std::size_t count = items.GetCount();
  if (count == 0) return kKeyMapsNoItems;
  ClearKeyMaps();
  // Every map walks the items three times; from their positions, taken in
  // one walk of the list, the walks know the records they read next.
  std::vector<ItemPosition> positions;
  positions.reserve(count);
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) positions.push_back(at);
  // The seven maps share nothing but the items they read, so they are
  // built side by side on the processors this process may use. Each thread
  // takes the next map not yet taken, the two with a key per item (title,
  // file name) first, so that two threads already share the work evenly.
  static constexpr int kOrder[kKeyMapCount] = {0, 6, 1, 2, 3, 4, 5};
  std::exception_ptr failure[kKeyMapCount];
  std::atomic<int> next{0};
  auto build = [&] {
    for (int i; (i = next.fetch_add(1)) < kKeyMapCount;) {
      const int k = kOrder[i];
      try {
        BuildKeyMap(k, positions);
      } catch (...) {
        failure[k] = std::current_exception();
      }
    }
  };
  const unsigned processors = count >= kParallelFrom ? platform::UsableProcessors() : 1;
  std::vector<std::thread> workers;
  try {
    while (workers.size() + 1 < processors && workers.size() + 1 < kKeyMapCount) workers.emplace_back(build);
  } catch (const std::system_error&) {
    // No more threads: the rest is built here.
  }
  build();
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& thrown : failure)
    if (thrown) std::rethrow_exception(thrown);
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

void CMediaList::KeyStore::Unstore(std::string_view key) { used_ -= key.size(); }

void CMediaList::KeyStore::Clear() {
  blocks_.clear();
  used_ = kBlockSize;
}

const std::vector<CMediaList::KeyEntry>& CMediaList::Keys(int index) {
  std::vector<KeyEntry>& keys = keyLists_[index];
  const KeyMap& map = keyMaps[index];
  if (keys.size() != map.size()) {
    // The map's nodes never move, so the array can point at its tables.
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
    // The map lets go of its buckets before their memory goes.
    KeyMap(&keyMemory_[k]).swap(keyMaps[k]);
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
