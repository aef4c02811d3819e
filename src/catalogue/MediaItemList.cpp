#include "catalogue/MediaItemList.h"

#include <cstring>
#include <string>

#include "base/PathTools.h"
#include "base/TextField.h"
#include "platform/CodePage.h"

void CMediaItemList::Reset() {
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, MediaListHeader::kMagic, sizeof header.magic);
  header.headerSize = kHeaderSize;
  header.version = kVersion;
  header.listFlags = ListFlag::kNew;
  wholeTitle = KeptText{};
  wholeSearchFolder = KeptText{};
  wholeComment = KeptText{};
  lastFileError = 0;
  driveLetter = 0;
  filePath_.clear();
  fileStamp_ = platform::FileStamp{};
  mergeBase = MergeBase{};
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
  // An item of the file stays removed when another program's changes are
  // merged in at the save.
  if (position->mergeBase.state & MergeState::kInFile) mergeBase.removed.push_back(position->record.itemId);
  items_.erase(position);
  header.itemCount = static_cast<std::uint32_t>(items_.size());
}

void CMediaItemList::ApplyDriveLetter(CMediaItem& item) const {
  if (!(header.listFlags & ListFlag::kRemovable) || driveLetter == 0 || item.record.fullPath[0] == driveLetter) return;
  // The whole path moves with its fallback, which it is kept against.
  const bool whole = item.HasWholeText(WholeField::kFullPath);
  item.record.fullPath[0] = driveLetter;
  if (!whole) return;
  std::string text = item.wholeTexts.Find(WholeField::kFullPath)->text;
  if (!text.empty()) text[0] = driveLetter;
  item.KeepWholeText(WholeField::kFullPath, std::move(text));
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
  wholeTitle = other.wholeTitle;
  wholeSearchFolder = other.wholeSearchFolder;
  wholeComment = other.wholeComment;
  // The medium's drive goes along: the collection copies a list after its
  // medium was located, and the copy must keep reading its paths there.
  driveLetter = other.driveLetter;
  filePath_ = other.filePath_;
  fileStamp_ = other.fileStamp_;
  mergeBase = other.mergeBase;
  passedOver = other.passedOver;
  lastFileError = 0;
}

void CMediaItemList::SetMergeBase(const std::vector<std::uint32_t>& checks) {
  // An item as it was read keeps the check it was read with.
  std::size_t n = 0;
  for (CMediaItem& item : items_) {
    CMediaItem::MergeBase& base = item.mergeBase;
    const bool same = (base.state & MergeState::kInFile) && !(base.state & MergeState::kChangedHere);
    base = {item.record.playCount, MergeState::kInFile, same ? base.check : checks[n]};
    ++n;
  }
  mergeBase.title = std::string(FieldText(header.title, sizeof header.title));
  mergeBase.comment = std::string(FieldText(header.comment, sizeof header.comment));
  mergeBase.removed.clear();
  mergeBase.passedOver = passedOver;
}

bool CMediaItemList::FileChangedSinceRead(const char* path) const {
  platform::FileStamp now;
  return IsFileOf(path) && platform::ReadFileStamp(path, &now) == platform::kFileOk && now != fileStamp_;
}

void CMediaItemList::TakeFile(const std::string& path, const platform::FileStamp& stamp) {
  filePath_ = path;
  fileStamp_ = stamp;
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
  // A name code page 932 lacks came as its '?' form where the volume gave
  // no short name: no file name may hold that, nor the other reserved
  // characters a label or folder can.
  for (std::size_t i = 0; i < name->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*name)[i]);
    if (platform::IsLeadByte(c)) {
      ++i;
    } else if (c < 0x20 || std::strchr("?*\"<>|:/\\", c)) {
      (*name)[i] = '_';
    }
  }
  return true;
}
