#include "catalogue/MediaList.h"

#include <cstring>

#include "catalogue/StringTool.h"
#include "catalogue/results/EngineResults.h"

const char* CMediaList::KeyText(const MediaItemRecord& r, int index, std::size_t* size) {
  switch (index) {
    case kTitleKey: *size = sizeof r.title; return r.title;
    case kAlbumKey: *size = sizeof r.album; return r.album;
    case kArtistKey: *size = sizeof r.artist; return r.artist;
    case kCommentKey: *size = sizeof r.comment; return r.comment;
    case kFolderNameKey: *size = sizeof r.folderName; return r.folderName;
    case kGenreNameKey: *size = sizeof r.genreName; return r.genreName;
    default: *size = sizeof r.fileName; return r.fileName;
  }
}

Result CMediaList::BuildKeyMaps() {
  if (items.GetCount() == 0) return kKeyMapsNoItems;
  ClearKeyMaps();
  char text[MediaItemRecord::kPathSize + 1];
  char key[kKeySize];
  for (ItemPosition at = items.GetHeadPosition(); !items.IsEnd(at);) {
    const ItemPosition position = at;
    const CMediaItem& item = items.GetNext(at);
    ItemRef ref;
    ref.position = position;
    ref.list = this;
    ref.itemId = item.record.itemId;
    ref.listId = items.header.listId;
    for (int k = 0; k < kKeyMapCount; ++k) {
      std::size_t size = 0;
      const char* field = KeyText(item.record, k, &size);
      // Fields of items made in memory need not end in a zero; the string
      // tool reads up to one.
      const std::size_t length = strnlen(field, size);
      std::memcpy(text, field, length);
      text[length] = '\0';
      CStringTool::Convert(key, text, sizeof key, CStringTool::kFullWidth);
      const std::string_view name(key);
      KeyMap& map = keyMaps[k];
      auto found = map.lower_bound(name);
      if (found == map.end() || found->first != name) found = map.emplace_hint(found, name, CRefTable());
      found->second.AddTail(ref);
    }
  }
  return kResultOk;
}

void CMediaList::ClearKeyMaps() {
  for (KeyMap& map : keyMaps) map.clear();
}

void CMediaList::Clear() {
  ClearKeyMaps();
  items.RemoveAll();
  errorLog.Clear();
}

Result CMediaList::CopyFrom(const CMediaList& other) {
  if (&other == this) return BuildKeyMaps();
  ClearKeyMaps();
  items.RemoveAll();
  errorLog.Clear();
  items.CopyFrom(other.items);
  errorLog.CopyFrom(other.errorLog);
  return BuildKeyMaps();
}
