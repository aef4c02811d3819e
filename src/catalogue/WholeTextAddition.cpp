#include "catalogue/WholeTextAddition.h"

#include <cstdint>
#include <unordered_map>

#include "base/CheckedBlock.h"
#include "catalogue/MediaItemList.h"
#include "catalogue/WholeTexts.h"

namespace {

constexpr char kMagic[4] = {'V', 'W', 'T', 'X'};
constexpr std::uint32_t kVersion = 1;

// The header's fields, by their numbers in the block.
// A reader passes over a number it does not know, so one added later is
// read by the programs before it as no text.
enum HeaderField : std::uint8_t { kHeaderTitle = 0, kHeaderSearchFolder = 1, kHeaderComment = 2 };
constexpr std::size_t kHeaderFieldCount = 3;

std::string IdKey(const platform::Guid& id) { return std::string(reinterpret_cast<const char*>(&id), sizeof id); }

struct HeaderText {
  HeaderField field;
  char* value;
  std::size_t size;
  KeptText* kept;
};

// The header's fields that may keep a whole text.
void HeaderTexts(CMediaItemList& list, HeaderText (&out)[kHeaderFieldCount]) {
  MediaListHeader& h = list.header;
  out[0] = {kHeaderTitle, h.title, sizeof h.title, &list.wholeTitle};
  out[1] = {kHeaderSearchFolder, h.searchFolder, sizeof h.searchFolder, &list.wholeSearchFolder};
  out[2] = {kHeaderComment, h.comment, sizeof h.comment, &list.wholeComment};
}

}  // namespace

std::string MakeWholeTextAddition(CMediaItemList& list) {
  BlockWriter items;
  std::uint32_t itemCount = 0;
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) {
    const CMediaItem& item = list.GetNext(at);
    if (item.wholeTexts.empty()) continue;
    BlockWriter texts;
    std::uint8_t count = 0;
    for (const WholeTextSet::Entry& e : item.wholeTexts.entries()) {
      if (!item.HasWholeText(e.field)) continue;  // its field changed since
      texts.Byte(static_cast<std::uint8_t>(e.field));
      texts.Word(e.check);
      texts.Text(e.text);
      ++count;
    }
    if (count == 0) continue;
    items.Bytes(&item.record.itemId, sizeof item.record.itemId);
    items.Byte(count);
    items.data += texts.data;
    ++itemCount;
  }
  HeaderText header[kHeaderFieldCount];
  HeaderTexts(list, header);
  BlockWriter headerTexts;
  std::uint8_t headerCount = 0;
  for (const HeaderText& h : header) {
    if (!KeptFor(h.value, h.size, *h.kept)) continue;
    headerTexts.Byte(h.field);
    headerTexts.Word(h.kept->check);
    headerTexts.Text(h.kept->text);
    ++headerCount;
  }
  if (itemCount == 0 && headerCount == 0) return {};
  BlockWriter body;
  body.Word(itemCount);
  body.data += items.data;
  body.Byte(headerCount);
  body.data += headerTexts.data;
  return MakeCheckedBlock(kMagic, kVersion, body.data);
}

bool ApplyWholeTextAddition(CMediaItemList& list, std::string_view bytes) {
  std::string_view body;
  if (!ReadCheckedBlock(FindCheckedBlock(bytes, kMagic), kMagic, kVersion, &body)) return false;
  BlockReader in{body};
  std::uint32_t items = 0;
  if (!in.Word(&items)) return false;
  // The block lists its items in list order, as the list was saved: one
  // walk from the last one found finds them all, and what costs is the
  // items that have whole texts. Ids out of that order (a list changed
  // by another program) are looked up in a map, made the first time.
  ItemPosition cursor = list.GetHeadPosition();
  std::unordered_map<std::string, CMediaItem*> byId;
  bool mapped = false;
  auto find = [&](const platform::Guid& id) -> CMediaItem* {
    for (ItemPosition at = cursor; !list.IsEnd(at); ++at) {
      if (at->record.itemId == id) {
        cursor = std::next(at);
        return &*at;
      }
    }
    if (!mapped) {
      mapped = true;
      for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at); ++at)
        byId.emplace(IdKey(at->record.itemId), &*at);
    }
    const auto found = byId.find(IdKey(id));
    return found == byId.end() ? nullptr : found->second;
  };
  for (std::uint32_t i = 0; i < items; ++i) {
    platform::Guid id;
    std::uint8_t count = 0;
    if (!in.Bytes(&id, sizeof id) || !in.Byte(&count)) return false;
    CMediaItem* const found = find(id);
    for (unsigned k = 0; k < count; ++k) {
      std::uint8_t field = 0;
      std::uint32_t fieldCheck = 0;
      std::string_view text;
      if (!in.Byte(&field) || !in.Word(&fieldCheck) || !in.Text(&text)) return false;
      if (!found || field >= kWholeFieldCount) continue;
      CMediaItem& item = *found;
      const WholeField which = static_cast<WholeField>(field);
      // Only against the value it was written with.
      item.wholeTexts.Put(which, fieldCheck, std::string(text));
      if (!item.HasWholeText(which)) item.wholeTexts.Remove(which);
    }
  }
  std::uint8_t headerCount = 0;
  if (!in.Byte(&headerCount)) return false;
  HeaderText header[kHeaderFieldCount];
  HeaderTexts(list, header);
  for (unsigned k = 0; k < headerCount; ++k) {
    std::uint8_t field = 0;
    std::uint32_t fieldCheck = 0;
    std::string_view text;
    if (!in.Byte(&field) || !in.Word(&fieldCheck) || !in.Text(&text)) return false;
    for (const HeaderText& h : header) {
      if (h.field != field) continue;
      KeptText kept{fieldCheck, std::string(text)};
      if (KeptFor(h.value, h.size, kept)) *h.kept = std::move(kept);
    }
  }
  return true;
}
