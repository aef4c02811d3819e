#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "platform/Guid.h"

class CListFileScan;
class CMediaItem;
class CMediaItemList;
class CMediaList;

// Two programs on one catalogue (the window and the tool, or two windows)
// each load a list, change it and save it. A save that finds the file
// changed since it was read reads it again and applies this program's
// changes onto it, item by item id, against what the file held when this
// program read it (the merge bases of CMediaItem and CMediaItemList):
// - plays add up: each side's plays since the base (a count below the
//   base is a reset, which stands, with the other side's plays after it);
//   the last-played time is the later one;
// - an item re-read here takes this program's texts and facts, unless the
//   other program re-read it too and got other texts: a conflict;
// - an item changed only by the other program takes the file's;
// - items added or removed by one side are added or removed;
// - the list's title and comment as for items: both changed differently is
//   a conflict;
// - a file that another program deleted is a conflict;
// - the files passed over (PassedOver.h) are this program's where its job
//   walked the folder since the base, else the file's.
// Whole texts go with the texts they belong to.

// Marks item as changed here (its texts or facts); its base keeps the check
// of what the file held.
void NoteContentChange(CMediaItem* item);

// One point that both programs changed differently.
struct MergeConflict {
  enum Kind {
    kItemTexts,    // both re-read the item and got other texts
    kListTitle,    // both renamed the list
    kListComment,  // both changed the list's comment
    kFileDeleted,  // the other program deleted the list file
  };
  Kind kind;
  platform::Guid itemId;  // kItemTexts
  std::string where;      // kItemTexts: the item's full path
  std::string mine;       // what this program has (for items: the field that differs, and its text)
  std::string theirs;     // what the file has
};

enum class MergeChoice {
  kMine,    // the points both changed take this program's version (a deleted file is written again)
  kTheirs,  // they keep the file's (a deleted file stays deleted: nothing is saved)
};

// Decides the conflicts of one save; asked only when there are some.
class IMergeConflicts {
 public:
  virtual ~IMergeConflicts() = default;
  virtual MergeChoice Choose(const CMediaItemList& list, const std::string& path,
                             const std::vector<MergeConflict>& conflicts) = 0;
};

// Takes this program's version of every conflict.
class CKeepMine : public IMergeConflicts {
 public:
  MergeChoice Choose(const CMediaItemList&, const std::string&, const std::vector<MergeConflict>&) override {
    return MergeChoice::kMine;
  }
};

// Asks the user through the program's messages (ConflictQuestion): Yes
// takes this program's version.
class CAskConflicts : public IMergeConflicts {
 public:
  MergeChoice Choose(const CMediaItemList& list, const std::string& path,
                     const std::vector<MergeConflict>& conflicts) override;
};

// The question for the conflicts of list at path (code page 932): names
// the list and what differs; Yes takes this program's version (for a
// deleted file: writes it again at path), No the file's.
std::string ConflictQuestion(const CMediaItemList& list, const std::string& path,
                             const std::vector<MergeConflict>& conflicts);

// What a save with merges did.
struct MergeReport {
  int merges = 0;                        // files merged with
  std::vector<MergeConflict> conflicts;  // every conflict met, as shown
  bool deleted = false;                  // the file was deleted and left so (nothing saved)
  bool unreadable = false;               // the changed file could not be read as a list (nothing saved)
};

// Merges the list file theirs (just read) into mine, in place: mine
// becomes the merged list, and its bases those of theirs, so that a save
// over theirs' file, or a later merge, counts this program's changes once.
// Conflicts go to conflicts; *itemsChanged tells whether items came, went
// or took the file's texts (key maps over mine are then out of date). 0, or
// kListFileChanged with mine as it was when the file changed again before
// the items taken from it could be read.
Result MergeInto(CMediaItemList& mine, const CListFileScan& theirs, IMergeConflicts& conflicts, MergeReport* report,
                 bool* itemsChanged);

// Saves list to path as CMediaItemList::Save does; where the file changed
// since the list read it, merges with it (above) and saves the merged list,
// again as long as the file keeps changing in between (a few times). The
// key maps are built again when the merge changed the items. 0 (saved),
// kListFileError (reported by Save), or kListFileChanged: not saved (the
// file was left deleted, cannot be read as a list, or kept changing; see
// report).
Result SaveMerging(CMediaList& list, const char* path, IMergeConflicts& conflicts, MergeReport* report = nullptr);

// The lines that name what differs, for a question to the user (code page
// 932): one a conflict, at most limit of them, then how many more.
std::string DescribeConflicts(const std::vector<MergeConflict>& conflicts, std::size_t limit = 8);
