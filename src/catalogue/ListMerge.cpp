#include "catalogue/ListMerge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "base/TextField.h"
#include "base/results/ListFileResults.h"
#include "catalogue/MediaList.h"
#include "platform/File.h"
#include "platform/FileCause.h"
#include "platform/UserMessages.h"

namespace {

// The bits of an item's flags that say what this program found of its file
// (missing, not yet checked, ...), not what was read from it.
constexpr std::uint32_t kStatusBits = 0xFF000000;
// How often a save merges with a file that keeps changing before it gives up.
constexpr int kMostMerges = 8;

struct GuidHash {
  std::size_t operator()(const platform::Guid& id) const {
    std::uint64_t low, high;
    std::memcpy(&low, &id, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&id) + sizeof low, sizeof high);
    return static_cast<std::size_t>((low * 0x9E3779B97F4A7C15ull) ^ high);
  }
};

class Fnv1a {
 public:
  void Put(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 16777619u;
  }
  void PutText(const char* field, std::size_t size) {
    const std::size_t n = strnlen(field, size);
    Put(field, n);
    Put("", 1);
  }
  std::uint32_t value() const { return hash_; }

 private:
  std::uint32_t hash_ = 2166136261u;
};

struct TextOf {
  const char* name;
  std::size_t offset;
};
// The six tag texts, as the user sees them named.
const TextOf kTagTexts[] = {
    {"ﾀｲﾄﾙ", offsetof(MediaItemRecord, title)},   {"ｱｰﾃｨｽﾄ", offsetof(MediaItemRecord, artist)},
    {"ｱﾙﾊﾞﾑ", offsetof(MediaItemRecord, album)},  {"年", offsetof(MediaItemRecord, year)},
    {"ｺﾒﾝﾄ", offsetof(MediaItemRecord, comment)}, {"ｼﾞｬﾝﾙ", offsetof(MediaItemRecord, genreName)},
};
const char* TagText(const MediaItemRecord& r, const TextOf& text) {
  return reinterpret_cast<const char*>(&r) + text.offset;
}

// The full path without its drive letter where the letter follows the medium.
const char* PathPart(const MediaItemRecord& r, bool removable) {
  return removable && r.fullPath[0] != '\0' ? r.fullPath + 1 : r.fullPath;
}

bool SameWholeTexts(const CMediaItem& a, const CMediaItem& b) {
  if (a.wholeTexts.empty() && b.wholeTexts.empty()) return true;
  const auto& x = a.wholeTexts.entries();
  const auto& y = b.wholeTexts.entries();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].field != y[i].field || x[i].text != y[i].text) return false;
  return true;
}

bool SameText(const char* a, const char* b, std::size_t size) { return std::strncmp(a, b, size) == 0; }

// The tag texts, what "both changed the texts differently" looks at: two
// reads of one file at other times differ in the volume's free space.
bool SameTagTexts(const CMediaItem& a, const CMediaItem& b) {
  for (const TextOf& text : kTagTexts)
    if (!SameText(TagText(a.record, text), TagText(b.record, text), MediaItemRecord::kTextSize)) return false;
  return SameWholeTexts(a, b);
}

// The first tag text that differs, as "name「text」" for each side.
void DescribeTextDifference(const CMediaItem& mine, const CMediaItem& theirs, MergeConflict* conflict) {
  for (const TextOf& text : kTagTexts) {
    const char* a = TagText(mine.record, text);
    const char* b = TagText(theirs.record, text);
    if (SameText(a, b, MediaItemRecord::kTextSize)) continue;
    conflict->mine = std::string(text.name) + "「" + std::string(FieldText(a, MediaItemRecord::kTextSize)) + "」";
    conflict->theirs = std::string(text.name) + "「" + std::string(FieldText(b, MediaItemRecord::kTextSize)) + "」";
    return;
  }
  conflict->mine = conflict->theirs = "ﾀｸﾞの全体ﾃｷｽﾄ";
}

// The play data of a merged item: each side's plays since the base add up.
// A count below the base is a reset (the favourites' counter reset): it
// stands, and only the plays after it count on that side.
void MergePlays(MediaItemRecord* mine, const MediaItemRecord& theirs, std::uint32_t base) {
  const std::uint32_t m = mine->playCount, t = theirs.playCount;
  const bool mineReset = m < base, theirReset = t < base;
  const std::uint64_t mineSince = mineReset ? m : m - base;
  const std::uint64_t theirSince = theirReset ? t : t - base;
  const std::uint64_t sum = (mineReset || theirReset ? 0 : base) + mineSince + theirSince;
  const bool bothKept = !mineReset && !theirReset;
  // A side's time counts when it played since the base or reset, or when
  // neither reset (both then hold at least the base's).
  std::int64_t last = 0;
  if (bothKept || mineReset || mineSince > 0) last = std::max(last, mine->lastPlayed);
  if (bothKept || theirReset || theirSince > 0) last = std::max(last, theirs.lastPlayed);
  mine->playCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
  mine->lastPlayed = last;
}

// The file's texts and facts into mine; mine keeps its merged play data and
// its base.
void TakeContent(CMediaItem* mine, const CMediaItem& theirs) {
  const std::uint32_t count = mine->record.playCount;
  const std::int64_t last = mine->record.lastPlayed;
  const CMediaItem::MergeBase base = mine->mergeBase;
  mine->record = theirs.record;
  mine->wholeTexts = theirs.wholeTexts;
  mine->record.playCount = count;
  mine->record.lastPlayed = last;
  mine->mergeBase = base;
}

std::string HeaderText(const char (&field)[MediaListHeader::kTitleSize]) {
  return std::string(FieldText(field, sizeof field));
}

}  // namespace

std::uint32_t ContentCheck(const CMediaItem& item, bool removable) {
  const MediaItemRecord& r = item.record;
  Fnv1a h;
  const std::uint32_t flags = r.flags & ~kStatusBits;
  h.Put(&flags, sizeof flags);
  for (const TextOf& text : kTagTexts) h.PutText(TagText(r, text), MediaItemRecord::kTextSize);
  h.Put(&r.trackNumber, sizeof r.trackNumber);
  h.Put(&r.genreCode, sizeof r.genreCode);
  h.Put(&r.streamFacts, sizeof r.streamFacts);
  h.PutText(PathPart(r, removable), MediaItemRecord::kPathSize);
  h.PutText(r.fileName, sizeof r.fileName);
  h.PutText(r.folderName, sizeof r.folderName);
  h.Put(&r.lastWriteTime, sizeof r.lastWriteTime);
  h.Put(&r.volume, sizeof r.volume);
  if (!item.wholeTexts.empty()) {
    for (const WholeTextSet::Entry& entry : item.wholeTexts.entries()) {
      h.Put(&entry.field, sizeof entry.field);
      h.PutText(entry.text.c_str(), entry.text.size() + 1);
    }
  }
  return h.value();
}

bool SameContent(const CMediaItem& a, const CMediaItem& b, bool removable) {
  const MediaItemRecord& x = a.record;
  const MediaItemRecord& y = b.record;
  if (((x.flags ^ y.flags) & ~kStatusBits) != 0 || x.trackNumber != y.trackNumber || x.genreCode != y.genreCode)
    return false;
  if (std::memcmp(&x.lastWriteTime, &y.lastWriteTime, sizeof x.lastWriteTime) != 0 ||
      std::memcmp(&x.streamFacts, &y.streamFacts, sizeof x.streamFacts) != 0 ||
      std::memcmp(&x.volume, &y.volume, sizeof x.volume) != 0)
    return false;
  if (!SameText(PathPart(x, removable), PathPart(y, removable), MediaItemRecord::kPathSize) ||
      !SameText(x.fileName, y.fileName, sizeof x.fileName) ||
      !SameText(x.folderName, y.folderName, sizeof x.folderName))
    return false;
  return SameTagTexts(a, b);
}

void NoteContentChange(CMediaItem* item) {
  if (item->mergeBase.state & MergeState::kChangedHere) return;
  // The drive letter is left out of the check either way (see ContentCheck):
  // the merge compares it with the file's, whose letter may be another.
  item->mergeBase.check = ContentCheck(*item, true);
  item->mergeBase.state |= MergeState::kChangedHere;
}

bool MergeInto(CMediaItemList& mine, CMediaItemList& theirs, const std::string& path, IMergeConflicts& conflicts,
               MergeReport* report) {
  // The check of a changed item leaves the drive letter out whatever the
  // medium, so the comparison with the file's does too.
  const bool removable = (mine.header.listFlags & ListFlag::kRemovable) != 0;
  std::vector<const CMediaItem*> theirItems;
  theirItems.reserve(theirs.GetCount());
  for (ItemPosition at = theirs.GetHeadPosition(); !theirs.IsEnd(at); ++at) theirItems.push_back(&*at);
  std::vector<char> used(theirItems.size(), 0);

  // Both sides mostly hold the items in one order: they are paired as they
  // come, and an index by id is made only when the order differs.
  std::unordered_map<platform::Guid, std::size_t, GuidHash> index;
  std::size_t cursor = 0;
  auto find = [&](const platform::Guid& id) -> std::size_t {
    if (cursor < theirItems.size() && theirItems[cursor]->record.itemId == id && !used[cursor]) return cursor++;
    if (index.empty()) {
      index.reserve(theirItems.size());
      for (std::size_t i = 0; i < theirItems.size(); ++i) index.emplace(theirItems[i]->record.itemId, i);
    }
    const auto found = index.find(id);
    if (found == index.end() || used[found->second]) return theirItems.size();
    cursor = found->second + 1;
    return found->second;
  };

  struct Pair {
    ItemPosition mine;
    const CMediaItem* theirs;
    bool same;
    bool takeTheirs;
    bool conflict;
  };
  std::vector<Pair> pairs;
  pairs.reserve(mine.GetCount());
  std::vector<MergeConflict> found;
  bool changed = false;
  for (ItemPosition at = mine.GetHeadPosition(); !mine.IsEnd(at);) {
    const ItemPosition here = at++;
    CMediaItem& item = *here;
    const std::size_t i = find(item.record.itemId);
    if (i == theirItems.size()) {
      if (item.mergeBase.state & MergeState::kInFile) {
        // The other program removed it: gone here too, not as a removal of
        // this program's.
        item.mergeBase.state &= ~MergeState::kInFile;
        mine.RemoveAt(here);
        changed = true;
      }
      continue;
    }
    used[i] = 1;
    const CMediaItem& other = *theirItems[i];
    Pair pair{here, &other, SameContent(item, other, removable), false, false};
    if (!pair.same) {
      if ((item.mergeBase.state & MergeState::kChangedHere) == 0) {
        pair.takeTheirs = true;
      } else if (ContentCheck(other, true) != item.mergeBase.check && !SameTagTexts(item, other)) {
        // Both re-read it and got other texts.
        pair.conflict = true;
        MergeConflict conflict{MergeConflict::kItemTexts, item.record.itemId,
                               std::string(FieldText(other.record.fullPath, sizeof other.record.fullPath)), "", ""};
        DescribeTextDifference(item, other, &conflict);
        found.push_back(std::move(conflict));
      }
    }
    const std::uint32_t base = (item.mergeBase.state & MergeState::kInFile) ? item.mergeBase.playCount : 0;
    MergePlays(&item.record, other.record, base);
    pairs.push_back(pair);
  }

  // The list's own texts, each as an item's.
  struct HeaderField {
    MergeConflict::Kind kind;
    char (&mine)[MediaListHeader::kTitleSize];
    const char (&theirs)[MediaListHeader::kTitleSize];
    const std::string& base;
    bool conflict;
  };
  HeaderField fields[] = {
      {MergeConflict::kListTitle, mine.header.title, theirs.header.title, mine.mergeBase.title, false},
      {MergeConflict::kListComment, mine.header.comment, theirs.header.comment, mine.mergeBase.comment, false},
  };
  for (HeaderField& field : fields) {
    const std::string here = HeaderText(field.mine), there = HeaderText(field.theirs);
    if (here == there || there == field.base) continue;
    if (here == field.base) {
      CopyText(field.mine, sizeof field.mine, there);
      continue;
    }
    field.conflict = true;
    found.push_back({field.kind, {}, "", here, there});
  }

  MergeChoice choice = MergeChoice::kMine;
  if (!found.empty()) {
    choice = conflicts.Choose(mine, path, found);
    if (report) report->conflicts.insert(report->conflicts.end(), found.begin(), found.end());
  }
  for (HeaderField& field : fields)
    if (field.conflict && choice == MergeChoice::kTheirs)
      CopyText(field.mine, sizeof field.mine, HeaderText(field.theirs));

  // The bases become the file's: what differs from it now is this program's.
  for (const Pair& pair : pairs) {
    CMediaItem& item = *pair.mine;
    const bool take = pair.takeTheirs || (pair.conflict && choice == MergeChoice::kTheirs);
    if (take) {
      TakeContent(&item, *pair.theirs);
      changed = true;
    }
    const bool differs = !pair.same && !take;
    item.mergeBase.playCount = pair.theirs->record.playCount;
    item.mergeBase.state = MergeState::kInFile | (differs ? MergeState::kChangedHere : 0);
    item.mergeBase.check = differs ? ContentCheck(*pair.theirs, true) : 0;
  }

  // The file's items this program never had came from the other program;
  // those it removed stay removed, and stay in its base as long as the file
  // holds them.
  std::unordered_set<platform::Guid, GuidHash> removed(mine.mergeBase.removed.begin(), mine.mergeBase.removed.end());
  std::vector<platform::Guid> stillRemoved;
  std::unordered_map<std::string, std::size_t> addedThere;  // by full path without the drive letter
  for (std::size_t i = 0; i < theirItems.size(); ++i) {
    if (used[i]) continue;
    const CMediaItem& other = *theirItems[i];
    if (removed.count(other.record.itemId)) {
      stillRemoved.push_back(other.record.itemId);
      used[i] = 1;
      continue;
    }
    addedThere.emplace(PathPart(other.record, removable), i);
  }
  // A new file that both rechecks found is one item, the file's: this
  // program's plays of it since go along.
  if (!addedThere.empty()) {
    for (ItemPosition at = mine.GetHeadPosition(); !mine.IsEnd(at); ++at) {
      CMediaItem& item = *at;
      if (item.mergeBase.state & MergeState::kInFile) continue;
      const auto same = addedThere.find(PathPart(item.record, removable));
      if (same == addedThere.end() || used[same->second]) continue;
      used[same->second] = 1;
      const CMediaItem& other = *theirItems[same->second];
      MergePlays(&item.record, other.record, 0);
      TakeContent(&item, other);
      item.mergeBase = {other.record.playCount, MergeState::kInFile, 0};
      changed = true;
    }
  }
  for (std::size_t i = 0; i < theirItems.size(); ++i) {
    if (used[i]) continue;
    const CMediaItem& other = *theirItems[i];
    CMediaItem& added = *mine.AddTail(other);
    added.mergeBase = {other.record.playCount, MergeState::kInFile, 0};
    changed = true;
  }
  mine.mergeBase.removed = std::move(stillRemoved);
  mine.mergeBase.title = HeaderText(theirs.header.title);
  mine.mergeBase.comment = HeaderText(theirs.header.comment);
  mine.TakeFileOf(theirs);
  return changed;
}

Result SaveMerging(CMediaList& list, const char* path, IMergeConflicts& conflicts, MergeReport* report) {
  MergeReport local;
  if (!report) report = &local;
  CMediaItemList& items = list.items;
  bool rebuild = false;
  Result result = kListFileChanged;
  for (int attempt = 0; attempt <= kMostMerges; ++attempt) {
    if (items.IsFileOf(path) && !platform::FileExists(path)) {
      const MergeConflict deleted{MergeConflict::kFileDeleted, {}, path, HeaderText(items.header.title), ""};
      report->conflicts.push_back(deleted);
      if (conflicts.Choose(items, path, {deleted}) == MergeChoice::kTheirs) {
        report->deleted = true;
        result = kListFileChanged;
        break;
      }
      // Written anew where the file was, only while no other file is there.
      items.ForgetFile();
    }
    result = items.Save(path);
    // A file made where a deleted one was, since: merged like a changed one.
    const bool taken = result == kListFileError && items.lastFileError == platform::kFileAlreadyExists;
    if (result != kListFileChanged && !taken) break;
    if (attempt == kMostMerges) break;
    CMediaItemList theirs;
    const Result loaded = theirs.Load(path);
    if (loaded != kResultOk) {
      // Gone in between (asked above next time), or held by its writer for
      // a moment: try again.
      if (!platform::FileExists(path) || loaded == kListFileError) continue;
      report->unreadable = true;
      result = kListFileChanged;
      break;
    }
    // Another list under this list's name is no version of it.
    if (theirs.header.listId != items.header.listId) {
      report->unreadable = true;
      result = kListFileChanged;
      break;
    }
    ++report->merges;
    if (MergeInto(items, theirs, path, conflicts, report)) rebuild = true;
  }
  if (result == kListFileError && items.lastFileError == platform::kFileAlreadyExists) result = kListFileChanged;
  // The key maps name items by position: rebuilt over the merged items.
  if (rebuild) {
    list.ClearKeyMaps();
    list.BuildKeyMaps();
  }
  return result;
}

std::string DescribeConflicts(const std::vector<MergeConflict>& conflicts, std::size_t limit) {
  std::string text;
  std::size_t shown = 0;
  for (const MergeConflict& conflict : conflicts) {
    if (shown == limit) {
      text += "ほか " + std::to_string(conflicts.size() - shown) + " 件\n";
      break;
    }
    ++shown;
    switch (conflict.kind) {
      case MergeConflict::kItemTexts:
        text += "・" + conflict.where + ": このﾌﾟﾛｸﾞﾗﾑ " + conflict.mine + "、ほかのﾌﾟﾛｸﾞﾗﾑ " + conflict.theirs + "\n";
        break;
      case MergeConflict::kListTitle:
        text += "・ﾘｽﾄ名: このﾌﾟﾛｸﾞﾗﾑ「" + conflict.mine + "」、ほかのﾌﾟﾛｸﾞﾗﾑ「" + conflict.theirs + "」\n";
        break;
      case MergeConflict::kListComment:
        text += "・ｺﾒﾝﾄ: このﾌﾟﾛｸﾞﾗﾑ「" + conflict.mine + "」、ほかのﾌﾟﾛｸﾞﾗﾑ「" + conflict.theirs + "」\n";
        break;
      case MergeConflict::kFileDeleted: text += "・ﾌｧｲﾙがほかのﾌﾟﾛｸﾞﾗﾑによって削除されました\n"; break;
    }
  }
  return text;
}

std::string ConflictQuestion(const CMediaItemList& list, const std::string& path,
                             const std::vector<MergeConflict>& conflicts) {
  const std::string title = HeaderText(list.header.title);
  const bool deleted = std::any_of(conflicts.begin(), conflicts.end(),
                                   [](const MergeConflict& c) { return c.kind == MergeConflict::kFileDeleted; });
  if (deleted)
    return "ﾒﾃﾞｨｱﾘｽﾄ「" + title + "」のﾌｧｲﾙは、読み込んだ後にほかのﾌﾟﾛｸﾞﾗﾑによって削除されました。\n" + path +
           "\n修正されたﾒﾃﾞｨｱﾘｽﾄを、このﾌｧｲﾙに保存し直しますか?\n(いいえ: 削除されたままにします)";
  return "ﾒﾃﾞｨｱﾘｽﾄ「" + title + "」は、読み込んだ後にほかのﾌﾟﾛｸﾞﾗﾑによっても変更されました。\n" + path +
         "\n次の点が両方で異なります:\n" + DescribeConflicts(conflicts) +
         "ほかの変更はまとめて保存します。\nこの点はこのﾌﾟﾛｸﾞﾗﾑの内容で保存しますか?\n"
         "(いいえ: ほかのﾌﾟﾛｸﾞﾗﾑの内容を残します)";
}

MergeChoice CAskConflicts::Choose(const CMediaItemList& list, const std::string& path,
                                  const std::vector<MergeConflict>& conflicts) {
  const std::string question = ConflictQuestion(list, path, conflicts);
  return platform::ShowMessage(platform::MessageKind::kQuestion, question) == platform::MessageAnswer::kYes
             ? MergeChoice::kMine
             : MergeChoice::kTheirs;
}
