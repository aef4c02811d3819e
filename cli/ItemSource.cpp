/*
 * Gathers what the user named as the source of items, then loads it. The caller feeds each word to
 * TakeOption or TakeList, asks Problem once all words are taken, and calls Load only when that
 * answer is empty. Load fills the table with references into the collection by one of two ways, a
 * search or a single list.
 */
#include "ItemSource.h"

#include <cstdio>
#include <cstdlib>

#include "Catalogue.h"
#include "ConsoleMessages.h"
#include "ListFiles.h"
#include "base/TextField.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/UserMessages.h"

// True means the word was an option of this class, even a faulty one, so the caller must still
// look at *problem. A second --search is refused; a second --field replaces the first.
bool ItemSource::TakeOption(CommandWords& words, std::string* problem) {
  std::string value;
  if (words.Is("--search")) {
    if (!words.TakeValue(&value)) {
      *problem = "--search needs a text";
    } else if (search_) {
      *problem = "more than one --search";
    } else {
      search_ = true;
      text_ = value;
    }
    return true;
  }
  if (!words.Is("--field")) return false;
  int field = 0;
  if (!words.TakeValue(&value) || !ParseSearchField(value, &field))
    *problem = kSearchFieldProblem;
  else
    field_ = field;
  return true;
}

bool ItemSource::TakeList(const std::string& hostList) {
  // An empty name counts as no list given, here and in Problem.
  if (!hostList_.empty()) return false;
  hostList_ = hostList;
  return true;
}

std::string ItemSource::Problem() const {
  if (search_ && !hostList_.empty()) return "a list file or --search, not both";
  if (!search_ && hostList_.empty()) return "a list file or --search TEXT is needed";
  if (!search_ && field_ >= 0) return "--field goes with --search";
  return "";
}

bool ItemSource::Load(CMediaListCollection* collection, CRefTable* table) const {
  table->RemoveAll();
  if (search_) {
    std::string temp;
    if (!CatalogueTempFolder(&temp)) return false;
    if (!LoadTempLists(temp, collection)) return false;
    SearchRequest request;
    request.fieldIndex = field_ < 0 ? SearchRequest::kAllFields : field_;
    request.wholeText = text_;
    collection->Search(request, table);
    return true;
  }
  std::string path;
  CMediaList loaded;
  if (!LoadList(hostList_, &loaded, &path)) return false;
  // The copy is the collection's, saved back to the file it came from.
  CMediaList* list = collection->AddCopy(loaded);
  // The references must point into the collection's copy, because loaded ends with this function.
  if (list == nullptr) {
    ReportFailure(hostList_, "no memory for the list", "");
    return false;
  }
  list->ReferToAll(table);
  return true;
}
