/*
 * Converts between UTF-8, UTF-16 and code page 932. UTF-16 is the middle form between the other
 * two, and pure ASCII skips it. The UTF-8 decoder does not fail but puts U+FFFD for what it cannot
 * read, so whether a text survives code page 932 is asked separately, by converting it there and
 * back and comparing.
 */
#include "platform/CodePage.h"

namespace platform {

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The count of continuation bytes; 4 marks a stray continuation byte, which cannot start a
    // character.
    std::size_t extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 4;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The last continuation byte must lie inside the text, so a cut-off character is refused
    // before text[i + k] is read.
    bool ok = extra < 4 && i + extra < text.size() + (extra == 0 ? 1 : 0);
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + k]);
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      out.push_back(0xFFFD);
      // Only one byte is passed over, so decoding resumes at the next: a final E3 81 gives two
      // U+FFFD.
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 make D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // ++i uses up the low surrogate too; a surrogate without its partner falls to the next
      // branch and becomes U+FFFD.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

// Plain ASCII is the same bytes in all three; most paths and tag texts are.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  return Utf16ToUtf8(Cp932ToUtf16(text));
}

std::string Utf8ToCp932(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  Utf16ToCp932(Utf8ToUtf16(text), &out);
  return out;
}

bool Utf16FitsCp932(std::u16string_view text) {
  std::string narrow;
  // The way back catches characters that were encoded as a look-alike.
  return Utf16ToCp932(text, &narrow) && Cp932ToUtf16(narrow) == text;
}

bool Utf8FitsCp932(std::string_view text) { return IsAscii(text) || Utf16FitsCp932(Utf8ToUtf16(text)); }

bool Utf8ToCp932Fits(std::string_view text, std::string* out) {
  if (IsAscii(text)) {
    out->assign(text);
    return true;
  }
  const std::u16string wide = Utf8ToUtf16(text);
  if (!Utf16ToCp932(wide, out)) {
    out->clear();
    return false;
  }
  // On false, out may still hold the changed text. IsUtf8 is needed besides the comparison because
  // the decoder accepts overlong forms: C1 81 decodes to A, which survives the round trip though
  // the bytes are not valid UTF-8.
  return Cp932ToUtf16(*out) == wide && IsUtf8(text);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 could only begin overlong two-byte forms and F5 upward lies past U+10FFFF, so they
    // get 0 and are refused.
    const std::size_t extra = c >= 0xC2 && c < 0xE0 ? 1 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xF0 && c < 0xF5 ? 3 : 0;
    if (extra == 0 || i + extra >= text.size()) return false;
    // The shift leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t cp = c & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp < 0xE000))
      return false;
    i += extra + 1;
  }
  return true;
}

// Appends to out and keeps what is there; U+3042 adds E3 81 82. cp must be a valid code point,
// since surrogates are not replaced here as in Utf16ToUtf8.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace platform
