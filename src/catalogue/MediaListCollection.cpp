#include "catalogue/MediaListCollection.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <unordered_map>

#include "base/Prefetch.h"
#include "base/StringTool.h"
#include "base/TextField.h"
#include "base/WholeFold.h"
#include "base/results/EngineResults.h"
#include "base/results/ListFileResults.h"
#include "base/results/PlayResults.h"
#include "catalogue/FileErrorReport.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/LocaleMap.h"

namespace {

// Finds a normalised text in keys, only at character boundaries (a trail
// byte that looks like the text's first byte is no match). Candidates are
// found by the text's last byte: in normalised keys that is mostly the
// trail byte of a full-width character, which few places of a key share,
// while every other byte is the same lead byte.
class KeyMatcher {
 public:
  explicit KeyMatcher(std::string text) : text_(std::move(text)) {}

  bool operator()(std::string_view key) const {
    const std::size_t n = text_.size();
    if (n == 0) return true;
    if (key.size() < n) return false;
    const char* begin = key.data();
    const char* end = begin + key.size();
    std::size_t boundary = 0;  // a character starts here
    for (const char* p = begin + n - 1; p < end; ++p) {
      p = static_cast<const char*>(std::memchr(p, text_.back(), static_cast<std::size_t>(end - p)));
      if (p == nullptr) return false;
      const char* start = p - (n - 1);
      if (std::memcmp(start, text_.data(), n - 1) != 0) continue;
      const std::size_t at = static_cast<std::size_t>(start - begin);
      while (boundary < at)
        boundary +=
            platform::IsLeadByte(static_cast<unsigned char>(key[boundary])) && boundary + 1 < key.size() ? 2 : 1;
      if (boundary == at) return true;
    }
    return false;
  }

 private:
  std::string text_;
};

}  // namespace

CMediaList* CMediaListCollection::AddCopy(const CMediaList& list) {
  try {
    lists_.emplace_back();
    CMediaList& added = lists_.back();
    added.CopyFrom(list);
    return &added;
  } catch (const std::bad_alloc&) {
    if (!lists_.empty() && &lists_.back() != &list) lists_.pop_back();
    return nullptr;
  }
}

CMediaList* CMediaListCollection::AddFromFile(const char* path, const IGenreNames* genres, Result* loadResult,
                                              int* fileError) {
  *loadResult = kResultOk;
  *fileError = 0;
  // Read apart and spliced in whole: the node, and with it the list,
  // never moves, and a file that fails leaves the collection as it was.
  std::list<CMediaList> read;
  try {
    CMediaList& list = read.emplace_back();
    *loadResult = list.Load(path, genres);
    if (*loadResult != kResultOk) {
      *fileError = list.items.lastFileError;
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  lists_.splice(lists_.end(), read);
  return &lists_.back();
}

bool CMediaListCollection::Remove(const CMediaList* list) {
  for (auto it = lists_.begin(); it != lists_.end(); ++it) {
    if (&*it == list) {
      lists_.erase(it);
      return true;
    }
  }
  return false;
}

bool CMediaListCollection::SaveModified() {
  CAskConflicts ask;
  return SaveModified(ask);
}

bool CMediaListCollection::SaveModified(IMergeConflicts& conflicts) {
  bool all = true;
  for (CMediaList& list : lists_) {
    if ((list.items.header.listFlags & ListFlag::kModified) == 0) continue;
    const std::string path(FieldText(list.items.header.savePath, sizeof list.items.header.savePath));
    MergeReport report;
    if (Failed(SaveMerging(list, path.c_str(), conflicts, &report))) {
      // A file left deleted was the answer to a question: no news.
      if (!report.deleted)
        ReportError(
            FileMessage("ﾒﾃﾞｨｱﾌｧｲﾙの保存に失敗しました。\n修正されたﾒﾃﾞｨｱﾌｧｲﾙは保存されませんでした。\n%s", path));
      all = false;
    }
  }
  return all;
}

bool CMediaListCollection::IsAnyBusy() const {
  for (const CMediaList& list : lists_)
    if (list.jobSlot && list.jobSlot->IsBusy()) return true;
  return false;
}

bool CMediaListCollection::Search(const SearchRequest& request, CRefTable* result) {
  result->RemoveAll();
  for (CMediaList& list : lists_) {
    CRefTable found;
    if (SearchList(list, request, &found) == kResultOk) result->Append(found);
  }
  return result->GetCount() > 0;
}

namespace {

// What one search looks for: the needle of the code page 932 keys (none
// when the text has no code page 932 form) and that of the whole keys,
// made when a list first has whole keys.
class SearchTexts {
 public:
  explicit SearchTexts(const SearchRequest& request) : request_(request) {
    std::string narrow;
    if (request.wholeText.empty()) {
      narrow.assign(FieldText(request.text, sizeof request.text));
    } else if (!platform::Utf8ToCp932Fits(request.wholeText, &narrow) && !platform::Utf8ToCp932Fits(Whole(), &narrow)) {
      return;
    } else {
      // Cut as the request's text would be.
      narrow.resize(WholeCharacterLength(narrow, sizeof request.text - 1));
    }
    char normalised[256];
    CStringTool::Convert(normalised, narrow.c_str(), sizeof normalised, request.level);
    haveCp932_ = true;
    cp932_ = normalised;
  }

  bool HaveCp932() const { return haveCp932_; }
  const std::string& Cp932() const { return cp932_; }
  const std::string& Whole() {
    if (!haveWhole_) {
      const std::string utf8 = request_.wholeText.empty()
                                   ? platform::Cp932ToUtf8(FieldText(request_.text, sizeof request_.text))
                                   : request_.wholeText;
      whole_ = FoldWholeTextForSearch(utf8, request_.level);
      haveWhole_ = true;
    }
    return whole_;
  }

 private:
  const SearchRequest& request_;
  bool haveCp932_ = false, haveWhole_ = false;
  std::string cp932_, whole_;
};

}  // namespace

Result CMediaListCollection::SearchList(CMediaList& list, const SearchRequest& request, CRefTable* result) {
  if (request.fieldIndex < 0 || request.fieldIndex > SearchRequest::kAllFields) return kSearchBadField;
  SearchTexts texts(request);
  const KeyMatcher matches{texts.Cp932()};
  // The references of every key of map k that holds the text, to found.
  auto search = [&](int k, auto&& found) {
    if (texts.HaveCp932())
      for (const CMediaList::KeyEntry& entry : list.Keys(k))
        if (matches(entry.key)) found(*entry.table);
    // UTF-8 finds a character only where one starts.
    for (const CMediaList::WholeKeyEntry& entry : list.WholeKeys(k))
      if (entry.folded.find(texts.Whole()) != std::string_view::npos) found(*entry.table);
  };

  if (request.fieldIndex < SearchRequest::kAllFields) {
    search(request.fieldIndex, [&](const CRefTable& table) { result->Append(table); });
  } else {
    // Marks are 0 outside a search, and this one clears those it set: the
    // references it found name every marked item.
    const std::size_t first = result->GetCount();
    std::vector<const ItemRef*> found;
    for (int k = 0; k < SearchRequest::kAllFields; ++k) {
      found.clear();
      search(k, [&](const CRefTable& table) {
        for (const ItemRef& ref : table) found.push_back(&ref);
      });
      // Each mark is a read of an item somewhere in memory: ask for the
      // items a few references ahead while this one is looked at.
      constexpr std::size_t kAhead = 8;
      for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + kAhead < found.size()) PrefetchToWrite(&found[i + kAhead]->position->searchMark);
        // The item itself, not GetAt: a search changes no path.
        CMediaItem& item = *found[i]->position;
        if (item.searchMark) continue;
        item.searchMark = 1;
        result->AddTail(*found[i]);
      }
    }
    for (std::size_t i = first; i < result->GetCount(); ++i) (*result)[i].position->searchMark = 0;
  }
  return result->GetCount() > 0 ? kResultOk : kSearchNothingFound;
}

CMediaList* CMediaListCollection::FindList(const platform::Guid& listId) {
  for (CMediaList& list : lists_)
    if (list.items.header.listId == listId) return &list;
  return nullptr;
}

namespace {

using ItemIndex = std::unordered_map<platform::Guid, ItemPosition, platform::GuidHash>;

// Up to this many references a walk of the list per reference costs less
// than an index of its items.
constexpr std::size_t kWalkedReferences = 16;

}  // namespace

Result CMediaListCollection::ResolveReferences(CRefTable* table) {
  const std::size_t count = table->GetCount();
  if (count == 0) return kResolveEmptyTable;
  // A view restored at start refers to as many items as its lists hold:
  // there each list's items are indexed by id once, instead of walked once
  // a reference. The first item of an id is the one found either way.
  std::unordered_map<const CMediaList*, ItemIndex> indexes;
  auto find = [&](CMediaList& list, const platform::Guid& id, ItemPosition* at) {
    if (count <= kWalkedReferences) {
      for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position); ++position) {
        if (position->record.itemId == id) {
          *at = position;
          return true;
        }
      }
      return false;
    }
    auto built = indexes.find(&list);
    if (built == indexes.end()) {
      built = indexes.emplace(&list, ItemIndex(list.items.GetCount())).first;
      for (ItemPosition position = list.items.GetHeadPosition(); !list.items.IsEnd(position); ++position)
        built->second.emplace(position->record.itemId, position);
    }
    const auto found = built->second.find(id);
    if (found == built->second.end()) return false;
    *at = found->second;
    return true;
  };
  // The references that resolve keep their order; the others are dropped
  // in one pass.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    ItemRef ref = (*table)[i];
    CMediaList* list = FindList(ref.listId);
    if (list == nullptr || !find(*list, ref.itemId, &ref.position)) continue;
    ref.list = list;
    (*table)[kept++] = ref;
  }
  while (table->GetCount() > kept) table->RemoveTail();
  return kept == 0 ? kResolveNoneResolved : kResultOk;
}

Result CMediaListCollection::PlayablePaths(const CRefTable& table, std::vector<platform::WholePath>* paths) const {
  paths->clear();
  if (table.GetCount() == 0) return kPlayEmptyList;
  for (const ItemRef& ref : table) {
    if (ref.list == nullptr) continue;
    const CMediaItem& item = ref.list->items.GetAt(ref.position);
    if (item.IsValid()) paths->push_back(platform::WholePath{item.WholeText(WholeField::kFullPath)});
  }
  return paths->empty() ? kPlayNothingPlayable : kResultOk;
}
