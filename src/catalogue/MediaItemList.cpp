#include "catalogue/MediaItemList.h"

#include <cstring>
#include <string>

#include "base/PathTools.h"
#include "base/TextField.h"

void CMediaItemList::Reset() {
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, MediaListHeader::kMagic, sizeof header.magic);
  header.headerSize = kHeaderSize;
  header.version = kVersion;
  header.listFlags = ListFlag::kNew;
  lastFileError = 0;
  driveLetter = 0;
  filePath_.clear();
  fileStamp_ = platform::FileStamp{};
  items_.clear();
  passedOver.clear();
}

void CMediaItemList::RemoveAll() {
  items_.clear();
  header.itemCount = 0;
}

ItemPosition CMediaItemList::AddTail(const CMediaItem& item) {
  items_.push_back(item);
  header.itemCount = static_cast<std::uint32_t>(items_.size());
  return std::prev(items_.end());
}

ItemPosition CMediaItemList::MoveToTail(ItemContainer& nodes) {
  const ItemPosition first = nodes.begin();
  if (first == nodes.end()) return items_.end();
  items_.splice(items_.end(), nodes);
  header.itemCount = static_cast<std::uint32_t>(items_.size());
  return first;
}

void CMediaItemList::RemoveAt(ItemPosition position) {
  items_.erase(position);
  header.itemCount = static_cast<std::uint32_t>(items_.size());
}

void CMediaItemList::ApplyDriveLetter(CMediaItem& item) const {
  if ((header.listFlags & ListFlag::kRemovable) && driveLetter != 0) item.record.fullPath[0] = driveLetter;
}

void CMediaItemList::ApplyGenreNames(const IGenreNames& genres) {
  for (ItemPosition at = GetHeadPosition(); !IsEnd(at);) genres.ApplyGenreName(&GetNext(at));
}

CMediaItem& CMediaItemList::GetAt(ItemPosition position) {
  CMediaItem& item = *position;
  ApplyDriveLetter(item);
  return item;
}

CMediaItem& CMediaItemList::GetNext(ItemPosition& position) {
  CMediaItem& item = GetAt(position);
  ++position;
  return item;
}

void CMediaItemList::SetItemFlags(std::uint32_t set, std::uint32_t clear) {
  for (CMediaItem& item : items_) item.record.flags = (item.record.flags | set) & ~clear;
}

void CMediaItemList::ClearSearchMarks() {
  for (CMediaItem& item : items_) item.searchMark = item.searchMark2 = 0;
}

void CMediaItemList::ResetPlayData() {
  for (CMediaItem& item : items_) item.ResetPlayData();
}

void CMediaItemList::CopyFrom(const CMediaItemList& other) {
  Reset();
  items_ = other.items_;
  header = other.header;
  // The medium's drive goes along: the collection copies a list after its
  // medium was located, and the copy must keep reading its paths there.
  driveLetter = other.driveLetter;
  filePath_ = other.filePath_;
  fileStamp_ = other.fileStamp_;
  passedOver = other.passedOver;
  lastFileError = 0;
}

bool CMediaItemList::FileBaseName(std::string* name) const {
  name->clear();
  if (header.listFlags == ListFlag::kNew) return false;
  const std::string_view folder = FieldText(header.searchFolder, sizeof header.searchFolder);
  if ((header.listFlags & ListFlag::kRemovable) || folder.size() == 3) {
    *name = std::string(FieldText(header.volume.label, sizeof header.volume.label));
  } else {
    // The folder-name rule of a file path, applied to a file inside the
    // search folder.
    const std::string probe = std::string(folder) + "\\dummy.xxx";
    *name = FolderName(probe.c_str());
  }
  return true;
}
