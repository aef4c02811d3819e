#pragma once

#include <cstddef>
#include <string>

#include "Commands.h"
#include "catalogue/MediaListCollection.h"
#include "catalogue/RefTable.h"
#include "settings/SystemData.h"

// What the commands that hand items on (m3u, play) share.

// The items a command works on: every item of one media list file (LIST),
// or what a search of every media list of the TEMP folder finds (--search
// TEXT [--field FIELD]).
class ItemSource {
 public:
  // Takes the word (and the value after it) when it is the option --search
  // or --field; false when it is neither. A missing or bad value is a usage
  // problem in *problem.
  bool TakeOption(CommandWords& words, std::string* problem);
  // Takes a word that is no option as the list file; false when one is
  // there already.
  bool TakeList(const std::string& hostList);
  // What is wrong with the words taken, empty when they name items.
  std::string Problem() const;

  // Loads the list into the collection (locating its medium, as the program
  // does on load), or the collection from the TEMP folder and searches it,
  // and fills table with the references. False after a message when a file
  // cannot be used; nothing found is an empty table.
  bool Load(CMediaListCollection* collection, CRefTable* table) const;

 private:
  std::string hostList_;
  bool search_ = false;
  std::string text_;  // UTF-8
  int field_ = -1;    // -1: not given (all fields)
};
