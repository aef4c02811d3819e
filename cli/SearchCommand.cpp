#include <cstdio>
#include <string>

#include "Catalogue.h"
#include "Commands.h"
#include "ConsoleMessages.h"
#include "ItemJson.h"
#include "Output.h"
#include "catalogue/MediaListCollection.h"

// search TEXT [--field FIELD]: the collection's search over every media list
// of the TEMP folder, at the key maps' level, for the whole text (accents
// fold: "cafe" finds "Café"); the record of each item found, one line each.
int RunSearch(const CommandArgs& args) {
  std::string text;
  bool haveText = false;
  int field = SearchRequest::kAllFields;
  CommandWords words("search", args);
  while (words.Next()) {
    if (words.IsHelp()) return words.Usage();
    if (words.Is("--field")) {
      std::string value;
      if (!words.TakeValue(&value) || !ParseSearchField(value, &field)) return words.Usage(kSearchFieldProblem);
    } else if (words.IsOption()) {
      return words.UnknownOption();
    } else if (haveText) {
      return words.Usage("more than one text (quote it)");
    } else {
      text = words.Word();
      haveText = true;
    }
  }
  if (!haveText) return CommandUsage("search", "what to search for?");
  // The program searches for nothing when the text is empty.
  if (text.empty()) return CommandUsage("search", "the text is empty; give something to search for");

  ConsoleMessages messages("search");
  std::string temp;
  if (!CatalogueTempFolder(&temp)) return kExitFailed;
  CMediaListCollection collection;
  if (!LoadTempLists(temp, &collection)) return kExitFailed;
  SearchRequest request;
  request.fieldIndex = field;
  // The argument is UTF-8, searched whole: a text in any script finds
  // what it names.
  request.wholeText = text;
  CRefTable found;
  collection.Search(request, &found);
  for (std::size_t i = 0; i < found.GetCount(); ++i) {
    const ItemRef& ref = found[i];
    ItemOrigin origin;
    origin.list = &ref.list->items;
    WriteOut(ItemRecordJson(ref.list->items.GetAt(ref.position), origin).DumpLine());
  }
  return kExitOk;
}
