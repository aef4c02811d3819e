/*
 * Converts the text once, then looks that single key up in the chosen key map of each media list.
 */
#include "listview/SameKeySearch.h"

#include <string_view>

#include "base/StringTool.h"

bool FindSameKey(CMediaListCollection& collection, int keyIndex, const char* text, CRefTable* result) {
  if (!text || !*text || keyIndex < 0 || keyIndex >= CMediaList::kKeyMapCount) return false;
  char key[CMediaList::kKeySize];
  try {
    CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
  } catch (const CStringTool::Except&) {
    return false;
  }
  bool found = false;
  for (CMediaList& list : collection.lists()) {
    const KeyMap& map = list.keyMaps[keyIndex];
    const auto at = map.find(std::string_view(key));
    // A list without the key adds nothing and the search goes on, since several lists may hold it.
    if (at == map.end()) continue;
    result->Append(at->second);
    found = true;
  }
  return found;
}
