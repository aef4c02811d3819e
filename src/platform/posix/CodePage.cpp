#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// One converter per thread and direction; iconv_open is costly.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts all of in; false when iconv stops at an input it cannot take.
  bool Run(const char* in, std::size_t size, std::string* out, std::size_t* used) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t left = size;
    char buffer[512];
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out->append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        *used = size - left;
        return false;
      }
    }
    *used = size;
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

Converter& Encoder() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

void AppendUtf16(const std::string& bytes, std::u16string* out) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out->push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

// What the Win32 conversion gives for bytes that iconv refuses: 0x80 and the
// private-use characters of 0xA0 and 0xFD to 0xFF, else U+30FB for a broken
// character (a lead byte takes its follower with it).
char16_t DecodeRefused(const unsigned char* p, std::size_t left, std::size_t* length) {
  *length = 1;
  if (p[0] == 0x80) return 0x0080;
  if (p[0] == 0xA0) return 0xF8F0;
  if (p[0] >= 0xFD) return static_cast<char16_t>(0xF8F1 + (p[0] - 0xFD));
  if (IsLeadByte(p[0]) && left > 1) *length = 2;
  return 0x30FB;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view text) {
  // Most tag texts and paths are plain ASCII, which needs no converter.
  if (IsAscii(text)) return std::u16string(text.begin(), text.end());
  std::u16string out;
  out.reserve(text.size());
  Converter& decoder = Decoder();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    std::string bytes;
    std::size_t used = 0;
    const bool complete = decoder.ok() && decoder.Run(reinterpret_cast<const char*>(p), left, &bytes, &used);
    AppendUtf16(bytes, &out);
    p += used;
    left -= used;
    if (complete) break;
    std::size_t length = 1;
    out.push_back(DecodeRefused(p, left, &length));
    p += length;
    left -= length;
  }
  return out;
}

bool Utf16ToCp932(std::u16string_view text, std::string* out) {
  out->clear();
  bool ascii = true;
  for (char16_t c : text) ascii = ascii && c < 0x80;
  if (ascii) {
    out->assign(text.begin(), text.end());
    return true;
  }
  Converter& encoder = Encoder();
  if (!encoder.ok()) return false;
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    std::size_t used = 0;
    if (encoder.Run(bytes.data() + offset, bytes.size() - offset, out, &used)) break;
    offset += used;
    // The characters that Win32 keeps although iconv does not know them.
    const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                                             (static_cast<unsigned char>(bytes[offset + 1]) << 8));
    if (c == 0x0080)
      out->push_back('\x80');
    else if (c == 0xF8F0)
      out->push_back('\xA0');
    else if (c >= 0xF8F1 && c <= 0xF8F3)
      out->push_back(static_cast<char>(0xFD + (c - 0xF8F1)));
    else
      out->push_back('?');
    // A surrogate pair is one character but two '?' for Win32 as well.
    offset += 2;
  }
  return true;
}

}  // namespace platform
