/*
 * Brings tag text of different encodings into fixed-size item fields. UTF-16 and UTF-8 are cut at
 * the first zero, converted to code page 932 and handed to CopyText with the field size, while
 * stored bytes go unconverted to the item's bounded copy.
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

void CopyUtf16Text(char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length, bool bigEndian) {
  std::u16string text;
  // An odd last byte is ignored: 5 bytes give two code units.
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    const char16_t c = bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                 : static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == u'\0') break;
    text.push_back(c);
  }
  std::string narrow;
  // A failed conversion passes on an empty text, not a partial one.
  if (!platform::Utf16ToCp932(text, &narrow)) narrow.clear();
  CopyText(field, size, narrow);
}

void CopyUtf8Text(char* field, std::size_t size, const std::uint8_t* bytes, std::size_t length) {
  std::string_view text(reinterpret_cast<const char*>(bytes), length);
  // Without a zero, find gives npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark some writers put first
  CopyText(field, size, platform::Utf8ToCp932(text));
}

void ReportOutOfMemory() { platform::ShowMessage(platform::MessageKind::kError, "ﾒﾓﾘが不足しています。"); }

}  // namespace readers
