#include "catalogue/MediaList.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ParallelWork.h"
#include "base/Prefetch.h"
#include "base/StringTool.h"
#include "base/TextField.h"
#include "base/WholeFold.h"
#include "base/results/EngineResults.h"
#include "platform/CodePage.h"

namespace {

// Below this many items a list is indexed faster than threads start.
constexpr std::size_t kParallelFrom = 2000;

// The threads that index count items: one a processor, one a map at most.
int IndexThreads(std::size_t count) {
  return static_cast<int>(ThreadsFor(count, kParallelFrom, static_cast<unsigned>(CMediaList::kKeyMapCount)));
}

// The level-3 key of a code page 932 field's text (length bytes at at)
// into key.
void Cp932Key(const char* at, std::size_t length, char (&key)[CMediaList::kKeySize]) {
  // Fields of items made in memory need not end in a zero; the string tool
  // reads up to one.
  char text[MediaItemRecord::kPathSize + 1];
  std::memcpy(text, at, length);
  text[length] = '\0';
  CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
}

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

WholeField CMediaList::WholeFieldOf(int index) {
  switch (index) {
    case kTitleKey: return WholeField::kTitle;
    case kAlbumKey: return WholeField::kAlbum;
    case kArtistKey: return WholeField::kArtist;
    case kCommentKey: return WholeField::kComment;
    case kFolderNameKey: return WholeField::kFolderName;
    case kGenreNameKey: return WholeField::kGenreName;
    default: return WholeField::kFileName;
  }
}

std::string CMediaList::KeyOfWholeText(std::string_view utf8) {
  const std::string folded = FoldWholeText(utf8, CStringTool::kFullWidth);
  std::string narrow;
  if (platform::Utf8ToCp932Fits(folded, &narrow)) {
    char key[kKeySize];
    CStringTool::Convert(key, narrow.c_str(), sizeof key, CStringTool::kFullWidth);
    return key;
  }
  // Cut like a code page 932 key, after the last whole character.
  std::size_t length = folded.size() < kWholeKeySize - 1 ? folded.size() : kWholeKeySize - 1;
  while (length < folded.size() && (static_cast<unsigned char>(folded[length]) & 0xC0) == 0x80) --length;
  return std::string(1, '\0') + folded.substr(0, length);
}

std::string CMediaList::KeyOf(const CMediaItem& item, int index) {
  const WholeField field = WholeFieldOf(index);
  if (item.HasWholeText(field)) return KeyOfWholeText(item.wholeTexts.Find(field)->text);
  std::size_t size = 0;
  const char* at = KeyText(item.record, index, &size);
  char key[kKeySize];
  Cp932Key(at, strnlen(at, size), key);
  return key;
}

namespace {

// How many runs ahead the look-up of keys asks for the index slot it reads
// next: slots are read at random, and a look-up that waits for each in turn
// spends most of its time waiting.
constexpr std::size_t kAhead = 8;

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

// What one walk over a part of the items finds for one key map: the key of
// every run of equal texts, normalised and stored, with its hash, and the
// run of each item, in the order the walk met them.
class CMediaList::KeyWalk {
 public:
  KeyWalk(int index, KeyStore& store) : index_(index), store_(store) {}

  const char* Field(const MediaItemRecord& record) const {
    std::size_t size = 0;
    return KeyText(record, index_, &size);
  }

  void Reserve(std::size_t items) {
    runKeys.reserve(items);
    runHashes.reserve(items);
    runOf.reserve(items);
  }

  void Add(const CMediaItem& item) {
    // Most items keep no whole text, and theirs is one pointer to read.
    if (!item.wholeTexts.empty() && item.HasWholeText(WholeFieldOf(index_))) {
      AddWhole(item);
      return;
    }
    std::size_t size = 0;
    const char* at = KeyText(item.record, index_, &size);
    const std::size_t length = strnlen(at, size);
    // The items of one folder follow each other and share most of their
    // texts: the text of the item before gives its key again without being
    // normalised again.
    if (previous_ == nullptr || previousLength_ != length || std::memcmp(previous_, at, length) != 0) {
      char key[kKeySize];
      Cp932Key(at, length, key);
      AddRun(key);
      previous_ = at;
      previousLength_ = length;
    }
    runOf.push_back(static_cast<std::uint32_t>(runKeys.size() - 1));
  }

  std::vector<std::string_view> runKeys;
  std::vector<std::uint32_t> runHashes;
  std::vector<std::uint32_t> runOf;

 private:
  void AddRun(std::string_view key) {
    runKeys.push_back(store_.Store(key));
    runHashes.push_back(KeyMap::Hash(runKeys.back()));
  }

  // A field kept whole keys by its whole text; a run of such items, as
  // above, shares one key.
  void AddWhole(const CMediaItem& item) {
    const std::string& text = item.wholeTexts.Find(WholeFieldOf(index_))->text;
    if (previous_ != nullptr || !previousWhole_ || previousText_ != text) {
      AddRun(KeyOfWholeText(text));
      previousText_ = text;
    }
    // The next code page 932 text is normalised again: the fallback of
    // this one may look like it.
    previous_ = nullptr;
    previousWhole_ = true;
    runOf.push_back(static_cast<std::uint32_t>(runKeys.size() - 1));
  }

  const int index_;
  KeyStore& store_;
  const char* previous_ = nullptr;
  std::size_t previousLength_ = 0;
  bool previousWhole_ = false;  // the run before is of a whole text, previousText_
  std::string previousText_;
};

namespace {

// A power of two, at least twice count.
std::size_t SlotsFor(std::size_t count) {
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  return slots;
}

}  // namespace

void CMediaList::BuildKeyMap(int k, KeyWalk* front, KeyWalk* back, const std::vector<ItemPosition>& positions,
                             const std::vector<platform::Guid>& itemIds) {
  KeyMap& map = keyMaps[k];
  const std::size_t count = positions.size();
  // The keys are told apart from the compact lists of runs, away from the
  // records that the walks pushed through the caches: each run gets the
  // entry of its key, a new one for a key not seen in an earlier run.
  const std::size_t runs = front->runKeys.size() + (back ? back->runKeys.size() : 0);
  std::vector<std::uint32_t>& slots = map.slots_;
  std::vector<std::uint32_t>& hashes = map.hashes_;
  slots.assign(SlotsFor(runs), 0);
  std::size_t mask = slots.size() - 1;
  std::vector<std::string_view> keys;
  auto entriesOf = [&](KeyWalk& walk) {
    const std::size_t n = walk.runKeys.size();
    std::vector<std::uint32_t> entryOfRun(n);
    for (std::size_t r = 0; r < n; ++r) {
      if (r + kAhead < n) Prefetch(&slots[walk.runHashes[r + kAhead] & mask]);
      const std::uint32_t hash = walk.runHashes[r];
      std::size_t at = hash & mask;
      for (; slots[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t entry = slots[at] - 1;
        if (hashes[entry] == hash && keys[entry] == walk.runKeys[r]) break;
      }
      if (slots[at] == 0) {
        slots[at] = static_cast<std::uint32_t>(keys.size()) + 1;
        keys.push_back(walk.runKeys[r]);
        hashes.push_back(hash);
      }
      entryOfRun[r] = slots[at] - 1;
    }
    std::vector<std::string_view>().swap(walk.runKeys);
    std::vector<std::uint32_t>().swap(walk.runHashes);
    return entryOfRun;
  };
  // Then every item the entry of its run, in place of its run; the back
  // walk went from the last item towards the front.
  std::vector<std::uint32_t> counts;
  auto entriesOfItems = [&](KeyWalk& walk) {
    const std::vector<std::uint32_t> entryOfRun = entriesOf(walk);
    counts.resize(keys.size());
    for (std::uint32_t& entry : walk.runOf) ++counts[entry = entryOfRun[entry]];
  };
  entriesOfItems(*front);
  if (back) entriesOfItems(*back);
  // Far fewer keys than runs: an index of their own size.
  if (SlotsFor(keys.size()) < slots.size()) {
    slots.assign(SlotsFor(keys.size()), 0);
    mask = slots.size() - 1;
    for (std::uint32_t entry = 0; entry < keys.size(); ++entry) {
      std::size_t at = hashes[entry] & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = entry + 1;
    }
  }
  // The entries, each table with exactly the room for its items, then the
  // items' references in list order.
  CRefTable::allocator_type memory(map.memory_);
  map.entries_ = static_cast<KeyMap::value_type*>(
      map.memory_->allocate(keys.size() * sizeof(KeyMap::value_type), alignof(KeyMap::value_type)));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    new (&map.entries_[i])
        KeyMap::value_type(std::piecewise_construct, std::forward_as_tuple(keys[i]), std::forward_as_tuple(memory));
    ++map.size_;
    map.entries_[i].second.Reserve(counts[i]);
  }
  ItemRef ref;
  ref.list = this;
  ref.listId = items.header.listId;
  const std::size_t fromFront = front->runOf.size();
  for (std::size_t i = 0; i < count; ++i) {
    ref.position = positions[i];
    ref.itemId = itemIds[i];
    const std::uint32_t entry = i < fromFront ? front->runOf[i] : back->runOf[count - 1 - i];
    map.entries_[entry].second.AddTail(ref);
  }
}

namespace {

// How many items a walk takes at a time from the count the walks share.
constexpr std::size_t kClaim = 64;

}  // namespace

Result CMediaList::BuildKeyMaps() {
  const std::size_t count = items.GetCount();
  if (count == 0) return kKeyMapsNoItems;
  ClearKeyMaps();
  const int threads = IndexThreads(count);
  // The records are far larger than the caches, and a walk over them waits
  // for memory at each: one walk reads the fields of all seven maps while
  // an item's record is at hand. With two processors or more, a second
  // walk comes from the last item towards the front, and the two meet where
  // they have taken every item between them, so that each record is read
  // by one of them only. The back walk stores its keys apart; they join the
  // map's when the walks are done.
  const int walkers = threads > 1 ? 2 : 1;
  KeyStore backStores[kKeyMapCount];
  std::vector<std::unique_ptr<KeyWalk>> walks[2];
  for (int w = 0; w < walkers; ++w)
    for (int k = 0; k < kKeyMapCount; ++k)
      walks[w].push_back(std::make_unique<KeyWalk>(k, w == 0 ? keyStores_[k] : backStores[k]));
  // The tables take the items' positions and ids from here.
  std::vector<ItemPosition> positions(count);
  std::vector<platform::Guid> itemIds(count);
  std::atomic<std::size_t> claimed{0};
  try {
    RunSideBySide(walkers, [&](int w) {
      const auto& mine = walks[w];
      const bool forward = w == 0;
      const ItemPosition head = items.GetHeadPosition();
      const ItemPosition end = std::next(items.GetTailPosition());
      auto step = [&](ItemPosition from) {
        if (items.IsEnd(from)) return from;
        return forward ? std::next(from) : from == head ? end : std::prev(from);
      };
      // The walk asks for the item two ahead, whose position it reads from
      // the item one ahead, asked for in the step before.
      ItemPosition at = forward ? head : items.GetTailPosition();
      ItemPosition next = step(at);
      std::size_t done = 0;  // items taken by this walk
      for (;;) {
        const std::size_t first = walkers > 1 ? claimed.fetch_add(kClaim) : done;
        if (first >= count) break;
        const std::size_t last = first + kClaim < count ? first + kClaim : count;
        for (std::size_t n = first; n < last; ++n) {
          const ItemPosition after = step(next);
          if (!items.IsEnd(after)) {
            Prefetch(&*after);
            Prefetch(&after->wholeTexts);
            for (const auto& walk : mine) Prefetch(walk->Field(after->record));
          }
          const std::size_t i = forward ? done : count - 1 - done;
          positions[i] = at;
          itemIds[i] = at->record.itemId;
          // The key texts are not paths, so the walk needs no drive-letter
          // rewrite and reads the items without changing them.
          for (const auto& walk : mine) walk->Add(*at);
          ++done;
          at = next;
          next = after;
        }
      }
    });
    for (int k = 0; k < kKeyMapCount; ++k) keyStores_[k].Adopt(backStores[k]);
    BuildMaps(walks, threads, positions, itemIds);
  } catch (...) {
    ClearKeyMaps();
    throw;
  }
  return kResultOk;
}

void CMediaList::BuildMaps(std::vector<std::unique_ptr<KeyWalk>> (&walks)[2], int threads,
                           const std::vector<ItemPosition>& positions, const std::vector<platform::Guid>& itemIds) {
  // Each map is then built from the walks alone, the two with a key per
  // item (title, file name) first, so that two threads share the work
  // evenly. Those two set the pace, and each map being built holds its
  // working memory, so three threads at most.
  const bool back = !walks[1].empty();
  const int builders = threads < 3 ? threads : 3;
  static constexpr int kOrder[kKeyMapCount] = {kTitleKey,  kFileNameKey, kAlbumKey,    kFolderNameKey,
                                               kArtistKey, kCommentKey,  kGenreNameKey};
  RunSideBySide(builders, [&](int t) {
    for (int i = t; i < kKeyMapCount; i += builders) {
      const int k = kOrder[i];
      BuildKeyMap(k, walks[0][k].get(), back ? walks[1][k].get() : nullptr, positions, itemIds);
      walks[0][k].reset();
      if (back) walks[1][k].reset();
    }
  });
}

CMediaList::KeyFeed::KeyFeed(CMediaList& list, std::size_t expected) : list_(list) {
  list_.ClearKeyMaps();
  for (int k = 0; k < kKeyMapCount; ++k) {
    walks_[0].push_back(std::make_unique<KeyWalk>(k, list_.keyStores_[k]));
    walks_[0].back()->Reserve(expected);
  }
  positions_.reserve(expected);
  itemIds_.reserve(expected);
}

CMediaList::KeyFeed::~KeyFeed() {
  if (!finished_) list_.ClearKeyMaps();  // the keys stored so far
}

void CMediaList::KeyFeed::Add(ItemPosition position) {
  positions_.push_back(position);
  itemIds_.push_back(position->record.itemId);
  for (const auto& walk : walks_[0]) walk->Add(*position);
}

void CMediaList::KeyFeed::Prefetch(const CMediaItem& item) {
  std::size_t size = 0;
  for (int k = 0; k < kKeyMapCount; ++k) {
    // A text starts anywhere in a cache line and may end in the next.
    const char* text = KeyText(item.record, k, &size);
    ::Prefetch(text);
    ::Prefetch(text + 63);
  }
  ::Prefetch(&item.record.itemId);
  ::Prefetch(&item.wholeTexts);
}

Result CMediaList::KeyFeed::Finish() {
  finished_ = true;
  if (positions_.empty()) {
    list_.ClearKeyMaps();
    return kKeyMapsNoItems;
  }
  try {
    list_.BuildMaps(walks_, IndexThreads(positions_.size()), positions_, itemIds_);
  } catch (...) {
    list_.ClearKeyMaps();
    throw;
  }
  return kResultOk;
}

std::string_view CMediaList::KeyStore::Store(std::string_view key) {
  if (key.empty()) return std::string_view();
  // Keys are shorter than kWholeKeySize, far below a block.
  if (blocks_.empty() || kBlockSize - used_ < key.size()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, key.data(), key.size());
  used_ += key.size();
  return std::string_view(at, key.size());
}

void CMediaList::KeyStore::Adopt(KeyStore& other) {
  // The last block of this store stays last, so that storing goes on there.
  for (std::unique_ptr<char[]>& block : other.blocks_)
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
  other.blocks_.clear();
  other.used_ = kBlockSize;
}

void CMediaList::KeyStore::Clear() {
  blocks_.clear();
  used_ = kBlockSize;
}

void CMediaList::MakeKeyLists(int index) {
  std::vector<KeyEntry>& keys = keyLists_[index];
  std::vector<WholeKeyEntry>& whole = wholeKeyLists_[index];
  std::string& folds = wholeFolds_[index];
  const KeyMap& map = keyMaps[index];
  if (keys.size() + whole.size() == map.size()) return;
  // The map's entries stay in place, so the arrays can point at its tables.
  keys.clear();
  whole.clear();
  folds.clear();
  keys.reserve(map.size());
  std::vector<std::size_t> ends;
  for (const auto& entry : map) {
    if (IsWholeKey(entry.first)) {
      // The folds lie in one block, read one after the other by a search.
      folds += FoldWholeTextForSearch(entry.first.substr(1), CStringTool::kFullWidth);
      ends.push_back(folds.size());
      whole.push_back({std::string_view(), entry.first, &entry.second});
    } else {
      keys.push_back({entry.first, &entry.second});
    }
  }
  std::size_t from = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    whole[i].folded = std::string_view(folds).substr(from, ends[i] - from);
    from = ends[i];
  }
}

const std::vector<CMediaList::KeyEntry>& CMediaList::Keys(int index) {
  MakeKeyLists(index);
  return keyLists_[index];
}

const std::vector<CMediaList::WholeKeyEntry>& CMediaList::WholeKeys(int index) {
  MakeKeyLists(index);
  return wholeKeyLists_[index];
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
  for (std::vector<WholeKeyEntry>& keys : wholeKeyLists_) std::vector<WholeKeyEntry>().swap(keys);
  for (std::string& folds : wholeFolds_) std::string().swap(folds);
}

void CMediaList::Clear() {
  ClearKeyMaps();
  items.RemoveAll();
  errorLog.Clear();
}

namespace {

// Feeds the key maps each item a load reads while its record is still in
// the caches: a walk after the load would wait for memory at every record.
class FeedWhileLoading : public IItemLoadWatcher {
 public:
  explicit FeedWhileLoading(CMediaList& list) : feed_(list) {}

  void Loaded(ItemPosition position) override {
    if (failed_) return;
    try {
      feed_.Add(position);
    } catch (const std::bad_alloc&) {
      failed_ = true;  // the maps are built again afterwards, as a whole
    }
  }
  void Changed() override { changed_ = true; }

  // Whether the feed holds every item as it is now: nothing failed and
  // nothing changed the items after their records.
  bool Whole() const { return !failed_ && !changed_; }
  Result Finish() { return feed_.Finish(); }

 private:
  CMediaList::KeyFeed feed_;
  bool failed_ = false, changed_ = false;
};

}  // namespace

Result CMediaList::Load(const char* path, const IGenreNames* genres) {
  Result result = kResultOk;
  {
    FeedWhileLoading feed(*this);
    result = items.Load(path, genres, &feed);
    if (result == kResultOk && feed.Whole()) {
      feed.Finish();
      return kResultOk;
    }
  }  // a feed left unfinished drops what it stored
  if (result == kResultOk) BuildKeyMaps();
  return result;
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
