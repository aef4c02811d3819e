/*
 * Brings tag texts of three encodings into fixed-size item fields. Stored bytes go straight to the
 * item's bounded copy, while UTF-16 and UTF-8 are cut at the first zero, converted to code page
 * 932 and passed to CopyWholeText, which also keeps the full UTF-8 text when the conversion lost
 * something.
 */
#include "readers/TagText.h"

#include <string>
#include <string_view>

#include "base/TextField.h"
#include "catalogue/MediaItem.h"
#include "platform/CodePage.h"
#include "platform/UserMessages.h"

namespace readers {

void CopyStoredText(char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length) {
  CMediaItem::BoundedCopy(field, size, reinterpret_cast<const char*>(bytes), length);
}

namespace {

// The text into field as today; the whole text beside it when it does not fit.
void CopyWholeText(CMediaItem* item, char* field, std::size_t size, std::string_view whole, const std::string& narrow,
                   bool fits) {
  CopyText(field, size, narrow);
  if (fits) return;
  // The field is recognised by its address, so a pointer that is none of the item's six whole-text
  // fields gets the narrow text only.
  for (std::size_t i = 0; i < 6; ++i) {
    const WholeField which = static_cast<WholeField>(i);
    if (item->Field(which) == field) item->KeepWholeText(which, std::string(whole));
  }
}

}  // namespace

void CopyUtf16Text(CMediaItem* item, char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length,
                   bool bigEndian) {
  std::u16string text;
  // An odd last byte is ignored: a length of 5 yields the pairs at 0 and 2.
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    const char16_t c = bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                 : static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == u'\0') break;
    text.push_back(c);
  }
  std::string narrow;
  // A failed conversion leaves the field empty; the comparison below then differs for a non-empty
  // text, so the whole text is still kept.
  if (!platform::Utf16ToCp932(text, &narrow)) narrow.clear();
  // Most tag texts fit: one conversion back tells.
  const bool fits = platform::Cp932ToUtf16(narrow) == text;
  // Here fits speaks of characters, not length: a long text that converts without loss is cut to
  // the field and nothing is kept beside it.
  CopyWholeText(item, field, size, fits ? std::string() : platform::Utf16ToUtf8(text), narrow, fits);
}

void CopyUtf8Text(CMediaItem* item, char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length) {
  std::string_view text(reinterpret_cast<const char*>(bytes), length);
  text = text.substr(0, text.find('\0'));
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark some writers put first
  std::string narrow;
  const bool fits = platform::Utf8ToCp932Fits(text, &narrow);
  CopyWholeText(item, field, size, text, narrow, fits);
}

void ReportOutOfMemory() { platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。"); }

}  // namespace readers
