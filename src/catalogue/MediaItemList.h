#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/KeptText.h"
#include "base/Result.h"
#include "catalogue/ItemPool.h"
#include "catalogue/MediaItem.h"
#include "catalogue/MediaListFile.h"
#include "catalogue/PassedOver.h"
#include "platform/File.h"
#include "platform/Guid.h"

// Items live in a std::list: a node never moves while other items are added
// or removed, so the positions that key maps, reference tables and views
// hold stay valid until their own item is removed. The nodes come from the
// item pool.
using ItemContainer = std::list<CMediaItem, ItemAllocator<CMediaItem>>;
using ItemPosition = ItemContainer::iterator;

// The genre names of genre codes (the readers' CGenreTable, from the user's
// genres.txt): gives an item the name of its code when the rule says so;
// answers whether the item changed.
class IGenreNames {
 public:
  virtual ~IGenreNames() = default;
  virtual bool ApplyGenreName(CMediaItem* item) const = 0;
};

// What a load tells of its items as they come, for work done on each while
// its record is at hand (a list's key maps, CMediaList::Load).
class IItemLoadWatcher {
 public:
  virtual ~IItemLoadWatcher() = default;
  // The item at position has joined the list, its record whole.
  virtual void Loaded(ItemPosition position) = 0;
  // Items were changed after every record was read: their whole texts
  // were applied, or the genre names of the first version filled.
  virtual void Changed() = 0;
};

// The ordered items of one media list with their header.
class CMediaItemList {
 public:
  static constexpr std::uint32_t kHeaderSize = 1160;
  static constexpr std::uint32_t kVersion = 0x00020002;
  static constexpr std::uint32_t kVersion2000 = 0x00020000;  // items without a play block
  static constexpr std::uint32_t kVersion2001 = 0x00020001;

  CMediaItemList() { Reset(); }
  CMediaItemList(const CMediaItemList&) = delete;
  CMediaItemList& operator=(const CMediaItemList&) = delete;

  void Reset();
  void RemoveAll();
  // Appends a copy of the item; answers the new last position.
  ItemPosition AddTail(const CMediaItem& item);
  // Moves the items of nodes (made apart, by a reader on another thread) to
  // the end without copying them; nodes is left empty. Answers the position
  // of the first moved, the end when nodes was empty.
  ItemPosition MoveToTail(ItemContainer& nodes);
  void RemoveAt(ItemPosition position);
  std::size_t GetCount() const { return items_.size(); }

  ItemPosition GetHeadPosition() { return items_.begin(); }
  // The last item's position; the list must not be empty.
  ItemPosition GetTailPosition() { return std::prev(items_.end()); }
  bool IsEnd(ItemPosition position) const { return position == items_.end(); }
  // The item at position, its full path first given the current drive
  // letter when the list lies on a removable medium; every walk over the
  // items goes through here or GetNext. GetNext also advances the position.
  CMediaItem& GetAt(ItemPosition position);
  CMediaItem& GetNext(ItemPosition& position);

  // flags = (flags | set) & ~clear on every item.
  void SetItemFlags(std::uint32_t set, std::uint32_t clear);
  void ClearSearchMarks();
  void ResetPlayData();
  void CopyFrom(const CMediaItemList& other);
  // The base name a new list is stored under; false for a list never
  // filled.
  bool FileBaseName(std::string* name) const;
  // Gives each item the genre name of its genre code, by the rule of genres.
  void ApplyGenreNames(const IGenreNames& genres);

  void SetModified() { header.listFlags |= ListFlag::kModified; }
  bool IsModified() const { return (header.listFlags & ListFlag::kModified) != 0; }

  // The list file (MediaListFile.h); both are in MediaListFile.cpp.
  //
  // Writes the list file beside path and puts it in place only when it is
  // complete, so a failed save leaves the previous file whole. A list never
  // overwrites a file it did not read: to the path it was loaded from (or
  // last saved to) it saves only while that file is as it was then
  // (kListFileChanged otherwise, cause kFileChangedSinceRead), anywhere else
  // only where no file is (kListFileError, cause kFileAlreadyExists: pick
  // another name; not reported). 0, kListFileChanged or kListFileError (the
  // cause in lastFileError, reported to the user); on failure the list is
  // unchanged.
  Result Save(const char* path);
  // The records written while a job appended the items (SaveAhead, below).
  class SaveAhead;
  // Save, its records written ahead: where ahead holds every item of the
  // list, in order, and path lies in ahead's folder, only what follows the
  // records and the header are written before the commit; otherwise (a
  // write ahead failed, a list changed in length, another folder, a list of
  // a removable medium) as Save(path). Either way ahead is spent.
  Result Save(const char* path, SaveAhead* ahead);
  // Reads a list file; the results of ListFileResults.h. A damaged file
  // leaves the items read before the damage in the list. Lists of the first
  // version were stored before genre names were filled from the genre codes:
  // genres (the user's genre file, absent when it cannot be read) fills them.
  // watcher, when given, hears of each item as it comes.
  Result Load(const char* path, const IGenreNames* genres = nullptr, IItemLoadWatcher* watcher = nullptr);
  // Reads only the header of a list file into header, for what needs no
  // item (a list of the lists): the checks of Load's start (magic, header
  // size, version), nothing of the records. The items are left empty;
  // header.itemCount is the file's count.
  Result LoadHeader(const char* path);

  // The whole texts (any script) of the header's title, comment and search
  // folder where those fields hold code page 932 fallbacks; the list file
  // carries them behind its records (WholeTextAddition.h).
  std::string WholeTitle() const { return WholeFieldText(header.title, sizeof header.title, wholeTitle); }
  // Whether the title field holds the fallback of a whole title.
  bool KeepsWholeTitle() const { return KeptFor(header.title, sizeof header.title, wholeTitle); }
  std::string WholeComment() const { return WholeFieldText(header.comment, sizeof header.comment, wholeComment); }
  std::string WholeSearchFolder() const {
    return WholeFieldText(header.searchFolder, sizeof header.searchFolder, wholeSearchFolder);
  }
  void SetWholeTitle(std::string_view text) {
    SetWholeFieldText(header.title, sizeof header.title, text, FieldKind::kText, &wholeTitle);
  }
  void SetWholeComment(std::string_view text) {
    SetWholeFieldText(header.comment, sizeof header.comment, text, FieldKind::kText, &wholeComment);
  }
  void SetWholeSearchFolder(std::string_view text) {
    SetWholeFieldText(header.searchFolder, sizeof header.searchFolder, text, FieldKind::kPath, &wholeSearchFolder);
  }

  // What a save that finds its file changed merges against (ListMerge.h),
  // beside each item's own base: the header texts as the file held them and
  // the items of the file removed here since, the files passed over. In
  // memory only.
  struct MergeBase {
    std::string title;
    std::string comment;
    std::vector<platform::Guid> removed;
    PassedOverFiles passedOver;
  };
  // Makes what the list holds now the base of a later merge (after a
  // save): checks holds each item's ItemContentCheck, in list order.
  void SetMergeBase(const std::vector<std::uint32_t>& checks);
  // Whether the list was read from, or last saved to, path.
  bool IsFileOf(const char* path) const { return !filePath_.empty() && filePath_ == path; }
  // Whether the file the list was read from (or last saved to) is at path
  // and another program has written it since.
  bool FileChangedSinceRead(const char* path) const;
  // Takes the file at path, as it was when stamp was taken, as its own: a
  // merge with that file saves over it.
  void TakeFile(const std::string& path, const platform::FileStamp& stamp);
  // The file is no longer the list's: a save writes only where no file is.
  void ForgetFile() { filePath_.clear(); }

  int lastFileError = 0;
  MediaListHeader header;
  KeptText wholeTitle;
  KeptText wholeSearchFolder;
  KeptText wholeComment;
  char driveLetter = 0;  // where the removable medium was last found; 0 unknown
  MergeBase mergeBase;
  // What the jobs met below the folder and did not catalogue, in walk
  // order (PassedOver.h); saved and loaded with the list.
  PassedOverFiles passedOver;

 private:
  void ApplyDriveLetter(CMediaItem& item) const;
  // What a save writes behind the records: the whole texts and the files
  // passed over.
  std::string MakeSaveRest();
  // The list's file is now the one saved at path; checks as SetMergeBase
  // takes them.
  void Saved(const char* path, const std::vector<std::uint32_t>& checks);

  // The file the list was read from or last saved to, as it was then.
  std::string filePath_;
  platform::FileStamp fileStamp_;

  ItemContainer items_;
};

// A list file written while a job appends the items in order (the creation
// scan): each item's record goes out as the item joins the list, while it is
// still in the processor's caches and while the job reads on, so that the
// save after the job writes only the rest and the header, and commits. The
// records are those of the items as they were added, so nothing may change
// the items between Add and Save(path, ahead). The file is a temporary file
// of folder, as ReplacingFile makes it; dropped unsaved, it goes, and a
// target is put in place only by the save's commit.
class CMediaItemList::SaveAhead {
 public:
  // folder: where the list will be saved (a code page 932 path).
  explicit SaveAhead(std::string folder);
  ~SaveAhead();
  SaveAhead(const SaveAhead&) = delete;
  SaveAhead& operator=(const SaveAhead&) = delete;

  // The item at position, the list's last, just appended.
  void Add(CMediaItemList& list, ItemPosition position);

 private:
  friend class CMediaItemList;
  struct Writer;
  std::unique_ptr<Writer> writer_;  // null once failed or spent
  std::size_t count_ = 0;
  std::vector<std::uint32_t> checks_;  // ItemContentCheck of each item written
};
