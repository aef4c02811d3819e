#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "catalogue/ErrorLog.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/RefTable.h"

// A normalised item text to the references of every item that gives it, in
// list order. The map owns its tables; the key texts live in their media
// list (see CMediaList), valid while its maps are. It is built as a whole by
// its list and then only read: its entries lie in one array, in an order of
// its own (the tree sorts the groups it shows), and their tables stay where
// they are until the maps are cleared or built again. The array and the
// tables' entries come from its list's memory for that map (see
// CMediaList::keyMemory_); an index of the keys' hashes finds a key.
class KeyMap {
 public:
  using value_type = std::pair<const std::string_view, CRefTable>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  explicit KeyMap(std::pmr::memory_resource* memory) : memory_(memory) {}
  ~KeyMap() { clear(); }
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return entries_; }
  iterator end() { return entries_ + size_; }
  const_iterator begin() const { return entries_; }
  const_iterator end() const { return entries_ + size_; }
  iterator find(std::string_view key) { return entries_ + Find(key); }
  const_iterator find(std::string_view key) const { return entries_ + Find(key); }
  // Drops the entries; their memory goes back with the list's memory for
  // the map.
  void clear();

  static std::uint32_t Hash(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
  }

 private:
  friend class CMediaList;
  // The index of key, or size() when the map does not have it.
  std::size_t Find(std::string_view key) const;

  std::pmr::memory_resource* memory_;
  value_type* entries_ = nullptr;
  std::size_t size_ = 0;
  // Open addressing over a power of two of slots, at most half of them used:
  // a slot holds an entry's index plus one, 0 when free; hashes_ holds each
  // entry's key hash, so that a probe reads a key only when its hash matches.
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint32_t> hashes_;
};

// What the engine keeps of a list for the jobs that run on it (CListJob in
// engine/EngineJob.h). The list owns it, so a list that goes waits for its
// job first.
class IListJob {
 public:
  virtual ~IListJob() = default;
  virtual bool IsBusy() const = 0;
};

// One media list in memory: its items and header, the key maps over their
// texts, the log of the engine jobs run on it and the engine's slot for the
// job that runs. Lists are never copied as objects (references point into them):
// CopyFrom copies the contents and builds its own key maps.
class CMediaList {
 public:
  // Key map indices, also the field numbers of the search.
  enum KeyIndex {
    kTitleKey = 0,
    kAlbumKey = 1,
    kArtistKey = 2,
    kCommentKey = 3,
    kFolderNameKey = 4,
    kGenreNameKey = 5,
    kFileNameKey = 6,
  };
  static constexpr int kKeyMapCount = 7;
  static constexpr std::size_t kKeySize = 256;  // normalised key with its zero
  // The longest key of a whole text, in bytes with its first zero.
  static constexpr std::size_t kWholeKeySize = 1024;

  CMediaList() = default;
  virtual ~CMediaList() = default;
  CMediaList(const CMediaList&) = delete;
  CMediaList& operator=(const CMediaList&) = delete;

  // 0, or kKeyMapsNoItems for a list without items (the maps stay empty).
  Result BuildKeyMaps();
  void ClearKeyMaps();
  void Clear();
  // The key maps built as the items come, for a job that appends them in
  // list order: each item's texts are walked while the item is at hand (a
  // scan has just read it), and Finish is left only the maps' tables. The
  // maps are cleared at the start and stay empty until Finish; a feed
  // dropped unfinished leaves them so.
  class KeyFeed;

  // The other's items, header and log, then BuildKeyMaps; its result.
  Result CopyFrom(const CMediaList& other);

  // Reads the list file at path into items (CMediaItemList::Load, genres
  // as there; its result) and, when that succeeds, builds the key maps as
  // BuildKeyMaps does. Each item's texts are walked as its record comes
  // in, still in the caches; items changed after their records (whole
  // texts, genre names) are walked again afterwards, as a whole.
  Result Load(const char* path, const IGenreNames* genres = nullptr);

  // A reference to the item at position of this list, as the key maps, the
  // searches and the favourites make them (selected 0).
  ItemRef RefTo(ItemPosition position);
  // References to every item, in list order, appended to table.
  void ReferToAll(CRefTable* table);

  // The item text that key map index gives its key from.
  static const char* KeyText(const MediaItemRecord& record, int index, std::size_t* size);
  // The field of that text, for its whole text.
  static WholeField WholeFieldOf(int index);

  // The key of an item's text in map index: the level-3 normalised code
  // page 932 text, or for a field kept whole the key of its whole text.
  static std::string KeyOf(const CMediaItem& item, int index);
  // The key of a whole text (UTF-8): its fold at level 3 (FoldWholeText),
  // as a code page 932 key when code page 932 holds all of the fold, else
  // the fold behind a zero byte, which no code page 932 key holds, so that
  // the two kinds never meet. Such a key keeps its accents; only the
  // search drops them.
  static std::string KeyOfWholeText(std::string_view utf8);
  static bool IsWholeKey(std::string_view key) { return !key.empty() && key[0] == '\0'; }

  // The entries of key map index with code page 932 keys, in the map's
  // own order, in one array: a search reads every key, and a walk of the
  // map's nodes would wait for memory at each. Made by the first search
  // after the maps were built, so that loading a list pays nothing for it;
  // valid while the maps are.
  struct KeyEntry {
    std::string_view key;
    const CRefTable* table;
  };
  const std::vector<KeyEntry>& Keys(int index);
  // The map's other entries, those of whole keys, made with Keys: each with
  // the search's fold of its key (FoldWholeTextForSearch), which a search
  // compares. Empty in a list whose texts all fit code page 932.
  struct WholeKeyEntry {
    std::string_view folded;
    std::string_view key;
    const CRefTable* table;
  };
  const std::vector<WholeKeyEntry>& WholeKeys(int index);

  CErrorLog errorLog;
  CMediaItemList items;

 private:
  // The memory of each key map's nodes, buckets and tables, given back as a
  // whole when the maps are cleared: a map with a key per item would
  // otherwise make two allocations an item, each with its own header, and
  // free them one by one.
  std::pmr::monotonic_buffer_resource keyMemory_[kKeyMapCount];

 public:
  KeyMap keyMaps[kKeyMapCount]{KeyMap(&keyMemory_[0]), KeyMap(&keyMemory_[1]), KeyMap(&keyMemory_[2]),
                               KeyMap(&keyMemory_[3]), KeyMap(&keyMemory_[4]), KeyMap(&keyMemory_[5]),
                               KeyMap(&keyMemory_[6])};
  // Made by the engine when it starts the first job on this list.
  // Declared last, so that a running job ends before the rest goes.
  std::unique_ptr<IListJob> jobSlot;

 private:
  // The key texts of one map, packed into large blocks: one allocation per
  // distinct text would cost more than the text.
  class KeyStore {
   public:
    std::string_view Store(std::string_view key);
    // Takes over the other's keys, which stay where they are.
    void Adopt(KeyStore& other);
    void Clear();

   private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;
  };

  // Builds map k from what the walks found (back may be null), over the
  // items at positions; touches only that map.
  class KeyWalk;
  void BuildKeyMap(int k, KeyWalk* front, KeyWalk* back, const std::vector<ItemPosition>& positions,
                   const std::vector<platform::Guid>& itemIds);

  // Builds every map from the walks of the items (walks[1], the back walk,
  // may be empty), on up to threads threads.
  void BuildMaps(std::vector<std::unique_ptr<KeyWalk>> (&walks)[2], int threads,
                 const std::vector<ItemPosition>& positions, const std::vector<platform::Guid>& itemIds);

  void MakeKeyLists(int index);

  KeyStore keyStores_[kKeyMapCount];
  std::vector<KeyEntry> keyLists_[kKeyMapCount];
  std::vector<WholeKeyEntry> wholeKeyLists_[kKeyMapCount];
  std::string wholeFolds_[kKeyMapCount];  // the folds of a map's whole keys, one after the other
};

class CMediaList::KeyFeed {
 public:
  // expected: how many items will come, when known (their tables are then
  // made once, at their full size, instead of growing as they come).
  explicit KeyFeed(CMediaList& list, std::size_t expected = 0);
  ~KeyFeed();
  KeyFeed(const KeyFeed&) = delete;
  KeyFeed& operator=(const KeyFeed&) = delete;

  // The item at position, the list's next in order.
  void Add(ItemPosition position);
  // Asks for the memory Add will read of an item that comes soon: made on
  // another thread, its texts are not in this processor's caches.
  static void Prefetch(const CMediaItem& item);
  // BuildKeyMaps' result for the items added (kKeyMapsNoItems for none).
  Result Finish();

 private:
  CMediaList& list_;
  std::vector<std::unique_ptr<KeyWalk>> walks_[2];  // the front walk only
  std::vector<ItemPosition> positions_;
  std::vector<platform::Guid> itemIds_;
  bool finished_ = false;
};
