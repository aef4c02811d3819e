#include "catalogue/WholeTextAddition.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "catalogue/MediaItemList.h"
#include "catalogue/WholeTexts.h"

namespace {

constexpr char kMagic[4] = {'V', 'W', 'T', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHead = 16;

void PutWord(std::string* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool TakeWord(std::string_view* in, std::uint32_t* value) {
  if (in->size() < 4) return false;
  *value = 0;
  for (int i = 0; i < 4; ++i) *value |= static_cast<std::uint32_t>(static_cast<unsigned char>((*in)[i])) << (8 * i);
  in->remove_prefix(4);
  return true;
}

std::string IdKey(const platform::Guid& id) { return std::string(reinterpret_cast<const char*>(&id), sizeof id); }

}  // namespace

std::string MakeWholeTextAddition(CMediaItemList& list) {
  std::string body;
  std::uint32_t items = 0;
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) {
    const CMediaItem& item = list.GetNext(at);
    if (item.wholeTexts.empty()) continue;
    std::string texts;
    std::uint8_t count = 0;
    for (const WholeTextSet::Entry& e : item.wholeTexts.entries()) {
      if (!item.HasWholeText(e.field)) continue;  // its field changed since
      texts.push_back(static_cast<char>(e.field));
      PutWord(&texts, e.check);
      PutWord(&texts, static_cast<std::uint32_t>(e.text.size()));
      texts += e.text;
      ++count;
    }
    if (count == 0) continue;
    body += IdKey(item.record.itemId);
    body.push_back(static_cast<char>(count));
    body += texts;
    ++items;
  }
  if (items == 0) return {};
  std::string countWord;
  PutWord(&countWord, items);
  body.insert(0, countWord);
  std::string out(kMagic, sizeof kMagic);
  PutWord(&out, kVersion);
  PutWord(&out, static_cast<std::uint32_t>(body.size()));
  PutWord(&out, FieldCheck(body));
  return out + body;
}

bool ApplyWholeTextAddition(CMediaItemList& list, std::string_view bytes) {
  if (bytes.size() < kHead || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  std::string_view in = bytes.substr(4);
  std::uint32_t version = 0, length = 0, check = 0;
  TakeWord(&in, &version);
  TakeWord(&in, &length);
  TakeWord(&in, &check);
  if (version != kVersion || length != in.size() || FieldCheck(in) != check) return false;
  std::unordered_map<std::string, CMediaItem*> byId;
  for (ItemPosition at = list.GetHeadPosition(); !list.IsEnd(at);) {
    CMediaItem& item = list.GetNext(at);
    byId.emplace(IdKey(item.record.itemId), &item);
  }
  std::uint32_t items = 0;
  if (!TakeWord(&in, &items)) return false;
  for (std::uint32_t i = 0; i < items; ++i) {
    if (in.size() < sizeof(platform::Guid) + 1) return false;
    const auto found = byId.find(std::string(in.substr(0, sizeof(platform::Guid))));
    const unsigned count = static_cast<unsigned char>(in[sizeof(platform::Guid)]);
    in.remove_prefix(sizeof(platform::Guid) + 1);
    for (unsigned k = 0; k < count; ++k) {
      if (in.empty()) return false;
      const unsigned field = static_cast<unsigned char>(in[0]);
      in.remove_prefix(1);
      std::uint32_t fieldCheck = 0, size = 0;
      if (!TakeWord(&in, &fieldCheck) || !TakeWord(&in, &size) || size > in.size()) return false;
      const std::string_view text = in.substr(0, size);
      in.remove_prefix(size);
      if (found == byId.end() || field >= kWholeFieldCount) continue;
      CMediaItem& item = *found->second;
      const WholeField which = static_cast<WholeField>(field);
      // Only against the value it was written with.
      item.wholeTexts.Put(which, fieldCheck, std::string(text));
      if (!item.HasWholeText(which)) item.wholeTexts.Remove(which);
    }
  }
  return true;
}
