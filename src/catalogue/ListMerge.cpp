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

// How often a save merges with a file that keeps changing before it gives up.
constexpr int kMostMerges = 8;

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

// The full path without its drive letter, which follows the medium.
std::string_view PathPart(const MediaItemRecord& r) {
  const std::string_view path = FieldText(r.fullPath, sizeof r.fullPath);
  return path.empty() ? path : path.substr(1);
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
void MergePlays(MediaItemRecord* mine, std::uint32_t theirCount, std::int64_t theirLast, std::uint32_t base) {
  const std::uint32_t m = mine->playCount, t = theirCount;
  const bool mineReset = m < base, theirReset = t < base;
  const std::uint64_t mineSince = mineReset ? m : m - base;
  const std::uint64_t theirSince = theirReset ? t : t - base;
  const std::uint64_t sum = (mineReset || theirReset ? 0 : base) + mineSince + theirSince;
  const bool bothKept = !mineReset && !theirReset;
  // A side's time counts when it played since the base or reset, or when
  // neither reset (both then hold at least the base's).
  std::int64_t last = 0;
  if (bothKept || mineReset || mineSince > 0) last = std::max(last, mine->lastPlayed);
  if (bothKept || theirReset || theirSince > 0) last = std::max(last, theirLast);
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

void NoteContentChange(CMediaItem* item) { item->mergeBase.state |= MergeState::kChangedHere; }

Result MergeInto(CMediaItemList& mine, const CListFileScan& theirs, IMergeConflicts& conflicts, MergeReport* report,
                 bool* itemsChanged) {
  const std::vector<CListFileScan::Record>& records = theirs.records;
  const std::size_t none = records.size();
  std::vector<char> used(records.size(), 0);

  // Both sides mostly hold the items in one order: they are paired as they
  // come, and an index by id is made only when the order differs.
  std::unordered_map<platform::Guid, std::size_t, platform::GuidHash> index;
  std::size_t cursor = 0;
  auto find = [&](const platform::Guid& id) -> std::size_t {
    if (cursor < records.size() && records[cursor].itemId == id && !used[cursor]) return cursor++;
    if (index.empty()) {
      index.reserve(records.size());
      for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].itemId, i);
    }
    const auto found = index.find(id);
    if (found == index.end() || used[found->second]) return none;
    cursor = found->second + 1;
    return found->second;
  };

  struct Pair {
    ItemPosition mine;
    std::size_t record;
    bool theirsChanged;
    bool mineChanged;
  };
  // Nothing of mine changes until the file's items wanted have been read.
  std::vector<Pair> pairs;
  std::vector<ItemPosition> goneThere;
  std::vector<std::size_t> wanted;  // records made into items: changed or added there
  for (ItemPosition at = mine.GetHeadPosition(); !mine.IsEnd(at); ++at) {
    const CMediaItem& item = *at;
    const bool inFile = (item.mergeBase.state & MergeState::kInFile) != 0;
    const std::size_t i = find(item.record.itemId);
    if (i == none) {
      if (inFile) goneThere.push_back(at);
      continue;
    }
    used[i] = 1;
    const Pair pair{at, i, !inFile || records[i].check != item.mergeBase.check,
                    !inFile || (item.mergeBase.state & MergeState::kChangedHere) != 0};
    if (pair.theirsChanged) wanted.push_back(i);
    pairs.push_back(pair);
  }
  // The file's items this program never had came from the other program;
  // those it removed stay removed, and stay in its base as long as the file
  // holds them.
  std::unordered_set<platform::Guid, platform::GuidHash> removed(mine.mergeBase.removed.begin(),
                                                                 mine.mergeBase.removed.end());
  std::vector<platform::Guid> stillRemoved;
  std::vector<std::size_t> addedThere;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (used[i]) continue;
    if (removed.count(records[i].itemId)) {
      stillRemoved.push_back(records[i].itemId);
    } else {
      addedThere.push_back(i);
      wanted.push_back(i);
    }
  }

  // The items wanted, made from their records, with their whole texts (none
  // when the file cannot be read again as scanned: the save then finds it
  // changed and merges anew).
  std::sort(wanted.begin(), wanted.end());
  CMediaItemList made;
  std::unordered_map<std::size_t, CMediaItem*> item;
  if (!wanted.empty()) {
    if (theirs.ReadItems(wanted, &made) != kResultOk || made.GetCount() != wanted.size()) return kListFileChanged;
    std::size_t k = 0;
    for (ItemPosition at = made.GetHeadPosition(); !made.IsEnd(at); ++at) item[wanted[k++]] = &*at;
  }
  bool changed = !goneThere.empty();
  for (const ItemPosition at : goneThere) {
    // The other program removed it: gone here too, not as a removal of
    // this program's.
    at->mergeBase.state &= ~MergeState::kInFile;
    mine.RemoveAt(at);
  }
  auto itemOf = [&](std::size_t i) -> const CMediaItem* {
    const auto found = item.find(i);
    return found == item.end() ? nullptr : found->second;
  };

  std::vector<MergeConflict> found;
  std::vector<char> take(pairs.size(), 0), conflict(pairs.size(), 0);
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const Pair& pair = pairs[p];
    const CMediaItem* other = pair.theirsChanged ? itemOf(pair.record) : nullptr;
    if (!other) continue;
    const CMediaItem& here = *pair.mine;
    if (!pair.mineChanged) {
      take[p] = 1;
    } else if (!SameTagTexts(here, *other)) {
      // Both re-read it and got other texts.
      conflict[p] = 1;
      MergeConflict c{MergeConflict::kItemTexts, here.record.itemId,
                      std::string(FieldText(other->record.fullPath, sizeof other->record.fullPath)), "", ""};
      DescribeTextDifference(here, *other, &c);
      found.push_back(std::move(c));
    }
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
    choice = conflicts.Choose(mine, theirs.path, found);
    if (report) report->conflicts.insert(report->conflicts.end(), found.begin(), found.end());
  }
  for (HeaderField& field : fields)
    if (field.conflict && choice == MergeChoice::kTheirs)
      CopyText(field.mine, sizeof field.mine, HeaderText(field.theirs));

  // The bases become the file's: what differs from it now is this program's.
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    const Pair& pair = pairs[p];
    CMediaItem& here = *pair.mine;
    const CListFileScan::Record& record = records[pair.record];
    const bool inFile = (here.mergeBase.state & MergeState::kInFile) != 0;
    MergePlays(&here.record, record.playCount, record.lastPlayed, inFile ? here.mergeBase.playCount : 0);
    const bool taken = take[p] || (conflict[p] && choice == MergeChoice::kTheirs);
    if (taken) {
      TakeContent(&here, *itemOf(pair.record));
      changed = true;
    }
    const bool differs = pair.mineChanged && !taken;
    here.mergeBase = {record.playCount, MergeState::kInFile | (differs ? MergeState::kChangedHere : 0), record.check};
  }

  // A new file that both rechecks found is one item, the file's: this
  // program's plays of it since go along.
  std::unordered_map<std::string_view, std::size_t> byPath;
  for (const std::size_t i : addedThere)
    if (const CMediaItem* other = itemOf(i)) byPath.emplace(PathPart(other->record), i);
  if (!byPath.empty()) {
    for (ItemPosition at = mine.GetHeadPosition(); !mine.IsEnd(at); ++at) {
      CMediaItem& here = *at;
      if (here.mergeBase.state & MergeState::kInFile) continue;
      const auto same = byPath.find(PathPart(here.record));
      if (same == byPath.end() || used[same->second]) continue;
      used[same->second] = 1;
      const CMediaItem& other = *itemOf(same->second);
      MergePlays(&here.record, other.record.playCount, other.record.lastPlayed, 0);
      TakeContent(&here, other);
      here.mergeBase = other.mergeBase;
      changed = true;
    }
  }
  for (const std::size_t i : addedThere) {
    const CMediaItem* other = itemOf(i);
    if (used[i] || !other) continue;
    mine.AddTail(*other);
    changed = true;
  }
  // The files passed over are those of the last walk: this program's when
  // it walked since it read the file, else the file's.
  if (mine.passedOver == mine.mergeBase.passedOver) mine.passedOver = theirs.passedOver;
  mine.mergeBase.passedOver = theirs.passedOver;
  mine.mergeBase.removed = std::move(stillRemoved);
  mine.mergeBase.title = HeaderText(theirs.header.title);
  mine.mergeBase.comment = HeaderText(theirs.header.comment);
  mine.TakeFile(theirs.path, theirs.stamp);
  *itemsChanged = changed;
  return kResultOk;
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
    // A file seen changed is merged with before anything is written; one
    // that changes while the list is written is found when it is put in
    // place.
    if (!items.FileChangedSinceRead(path)) {
      result = items.Save(path);
      // A file made where a deleted one was, since: merged like a changed one.
      const bool taken = result == kListFileError && items.lastFileError == platform::kFileAlreadyExists;
      if (result != kListFileChanged && !taken) break;
    }
    result = kListFileChanged;
    if (attempt == kMostMerges) break;
    CListFileScan theirs;
    const Result read = theirs.Read(path);
    if (read != kResultOk) {
      // Gone in between (asked above next time), or held by its writer for
      // a moment: try again.
      if (!platform::FileExists(path) || read == kListFileError) continue;
      report->unreadable = true;
      break;
    }
    // Another list under this list's name is no version of it.
    if (theirs.header.listId != items.header.listId) {
      report->unreadable = true;
      break;
    }
    bool itemsChanged = false;
    if (MergeInto(items, theirs, conflicts, report, &itemsChanged) != kResultOk) continue;
    ++report->merges;
    rebuild = rebuild || itemsChanged;
  }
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
