#include "catalogue/MediaList.h"

#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "catalogue/StringTool.h"
#include "catalogue/results/EngineResults.h"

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

void CMediaList::BuildKeyMap(int k) {
  KeyMap& map = keyMaps[k];
  // Room for as many keys as there are changes of text from one item to the
  // next, at most one per item: the map never grows step by step.
  std::size_t changes = 0;
  const char* last = nullptr;
  std::size_t lastLength = 0;
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at) {
    std::size_t size = 0;
    const char* field = KeyText(at->record, k, &size);
    const std::size_t length = strnlen(field, size);
    if (!last || length != lastLength || std::memcmp(last, field, length) != 0) ++changes;
    last = field;
    lastLength = length;
  }
  map.reserve(changes);
  std::vector<CRefTable*> tableOf(items.GetCount());  // the table of the i-th item
  char text[MediaItemRecord::kPathSize + 1];
  char key[kKeySize];
  const char* previous = nullptr;
  std::size_t previousLength = 0;
  CRefTable* table = nullptr;
  std::size_t i = 0;
  // The key texts are not paths, so the walk needs no drive-letter rewrite
  // and reads the items without changing them.
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at, ++i) {
    std::size_t size = 0;
    const char* field = KeyText(at->record, k, &size);
    const std::size_t length = strnlen(field, size);
    // The items of one folder follow each other and share most of their
    // texts: the text of the item before gives its table again without
    // being normalised again.
    if (!table || previousLength != length || std::memcmp(previous, field, length) != 0) {
      // Fields of items made in memory need not end in a zero; the string
      // tool reads up to one.
      std::memcpy(text, field, length);
      text[length] = '\0';
      CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
      const std::string_view name(key);
      auto found = map.find(name);
      if (found == map.end()) found = map.emplace(keyStores_[k].Store(name), CRefTable()).first;
      table = &found->second;
    }
    table->Announce();
    tableOf[i] = table;
    previous = field;
    previousLength = length;
  }
  // Each table gets exactly the room for its entries, then the entries in
  // list order.
  for (auto& entry : map) entry.second.ReserveAnnounced();
  ItemRef ref;
  ref.list = this;
  ref.listId = items.header.listId;
  i = 0;
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at); ++at, ++i) {
    ref.position = at;
    ref.itemId = at->record.itemId;
    tableOf[i]->AddTail(ref);
  }
}

Result CMediaList::BuildKeyMaps() {
  const std::size_t count = items.GetCount();
  if (count == 0) return kKeyMapsNoItems;
  ClearKeyMaps();
  // The seven maps share nothing but the items they read, so they are
  // built side by side when the machine has the cores for it.
  std::exception_ptr failure[kKeyMapCount];
  auto build = [&](int k) {
    try {
      BuildKeyMap(k);
    } catch (...) {
      failure[k] = std::current_exception();
    }
  };
  const unsigned cores = std::thread::hardware_concurrency();
  std::vector<std::thread> workers;
  int k = 0;
  if (cores > 1 && count >= kParallelFrom) {
    try {
      for (; k < kKeyMapCount - 1 && workers.size() + 1 < cores; ++k) workers.emplace_back(build, k);
    } catch (const std::system_error&) {
      // No more threads: the rest is built here.
    }
  }
  for (; k < kKeyMapCount; ++k) build(k);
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

void CMediaList::KeyStore::Clear() {
  blocks_.clear();
  used_ = kBlockSize;
}

void CMediaList::ClearKeyMaps() {
  for (KeyMap& map : keyMaps) KeyMap().swap(map);
  for (KeyStore& store : keyStores_) store.Clear();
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
