#pragma once

#include <list>
#include <string>
#include <vector>

#include "base/Result.h"
#include "catalogue/ListMerge.h"
#include "catalogue/MediaList.h"
#include "catalogue/RefTable.h"
#include "platform/WholePath.h"

// What Search looks for.
struct SearchRequest {
  static constexpr int kAllFields = 7;

  int fieldIndex = 0;   // 0 title, 1 album, 2 artist, 3 comment, 4 folder name, 5 genre name, 6 file name; 7 all
  char text[256] = {};  // code page 932
  int reserved = 0;
  int level = 3;  // CStringTool level for the text; the key maps' is 3
  // The text whole (UTF-8), searched for instead of text when not empty:
  // what is typed in any script.
  std::string wholeText;
};

// Every media list the program holds, in load order then creation order.
// Lists never move in memory, so references into them stay valid while
// other lists are added or removed.
class CMediaListCollection {
 public:
  virtual ~CMediaListCollection() = default;

  // A new list made a copy of list (key maps built); nullptr when no memory.
  CMediaList* AddCopy(const CMediaList& list);
  // A new list read from the list file at path with its key maps
  // (CMediaList::Load, genres as there): the list read is the one kept,
  // not a copy of it, so a large list costs one load and one set of items.
  // nullptr when it is not added: *loadResult is then Load's result and
  // *fileError its cause, or kResultOk when no memory was left for the
  // list.
  CMediaList* AddFromFile(const char* path, const IGenreNames* genres, Result* loadResult, int* fileError);
  bool Remove(const CMediaList* list);
  // Saves every modified list to its save path, merged with the file where
  // another program changed it since (SaveMerging; conflicts decides what
  // both changed, by default the user), reporting each failure; false when
  // any was not saved.
  bool SaveModified();
  bool SaveModified(IMergeConflicts& conflicts);
  bool IsAnyBusy() const;

  // Fills result with the references of the items whose key (of the field,
  // or of any field for 7) contains the normalised text; an item found under
  // several fields is listed once. True when anything was found. The keys
  // of whole texts are searched by the search's fold of the text, which
  // drops accents (FoldWholeTextForSearch); the code page 932 keys by the
  // text normalised as ever, or, for a whole text that code page 932 cannot
  // hold, by its fold where code page 932 holds that ("björk" finds
  // "Bjork"), else not at all.
  bool Search(const SearchRequest& request, CRefTable* result);
  // One list's part of Search: 0, kSearchBadField or kSearchNothingFound.
  static Result SearchList(CMediaList& list, const SearchRequest& request, CRefTable* result);

  // Fills in list and position of every reference from its ids, dropping
  // those that name nothing: 0, kResolveEmptyTable or kResolveNoneResolved.
  Result ResolveReferences(CRefTable* table);
  // Full paths of the playable items the table names, in its order, whole
  // (as the system names the files, whatever code page 932 holds).
  Result PlayablePaths(const CRefTable& table, std::vector<platform::WholePath>* paths) const;

  std::list<CMediaList>& lists() { return lists_; }
  const std::list<CMediaList>& lists() const { return lists_; }
  CMediaList* FindList(const platform::Guid& listId);

  CRefTable favourites;  // filled by FindFavourites (references/Favourites.h)

 private:
  std::list<CMediaList> lists_;
};
