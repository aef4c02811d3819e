/*
 * Looks one key up in the same key map of each media list and gathers the references found. Both
 * FindSameKey forms turn down a bad map index or an empty text, build the key and leave the
 * look-up to FindKey.
 */
#include "listview/SameKeySearch.h"

#include <string>
#include <string_view>

#include "base/StringTool.h"

namespace {

bool FindKey(CMediaListCollection& collection, int keyIndex, std::string_view key, CRefTable* result) {
  bool found = false;
  for (CMediaList& list : collection.lists()) {
    const KeyMap& map = list.keyMaps[keyIndex];
    const auto at = map.find(key);
    if (at == map.end()) continue;
    // Appended without clearing, so what the caller already had in result stays.
    result->Append(at->second);
    found = true;
  }
  return found;
}

}  // namespace

bool FindSameKey(CMediaListCollection& collection, int keyIndex, const char* text, CRefTable* result) {
  if (!text || !*text || keyIndex < 0 || keyIndex >= CMediaList::kKeyMapCount) return false;
  char key[CMediaList::kKeySize];
  try {
    CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
  } catch (const CStringTool::Except&) {
    return false;
  }
  return FindKey(collection, keyIndex, std::string_view(key), result);
}

bool FindSameKey(CMediaListCollection& collection, int keyIndex, const CMediaItem& item, CRefTable* result) {
  if (keyIndex < 0 || keyIndex >= CMediaList::kKeyMapCount) return false;
  std::size_t size = 0;
  const char* field = CMediaList::KeyText(item.record, keyIndex, &size);
  // Tested before the key is built, so items lacking the text are not matched with each other.
  if (size == 0 || field[0] == '\0') return false;
  std::string key;
  try {
    key = CMediaList::KeyOf(item, keyIndex);
  } catch (const CStringTool::Except&) {
    return false;
  }
  return FindKey(collection, keyIndex, key, result);
}
