#include "readers/Id3v2Reader.h"

#include <cstring>
#include <new>

#include "base/results/Id3v2Results.h"
#include "readers/ByteOrder.h"
#include "readers/TagText.h"

namespace {

constexpr std::size_t kFrameHeaderSize = 10;
constexpr std::uint8_t kExtendedHeaderFlag = 0x40;

// Seven bits a byte, the top bit ignored: 00 00 02 01 gives 2 * 128 + 1 = 257.
std::uint32_t SyncSafe(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0] & 0x7F) << 21) | (static_cast<std::uint32_t>(p[1] & 0x7F) << 14) |
         (static_cast<std::uint32_t>(p[2] & 0x7F) << 7) | (p[3] & 0x7F);
}

bool Is(const char* id, const char* kind) { return std::memcmp(id, kind, 4) == 0; }

// The field a text frame fills; null for TRCK and every frame not taken.
char* TextFieldOf(const char* id, MediaItemRecord* r) {
  if (Is(id, "TIT2")) return r->title;
  if (Is(id, "TIT1") || Is(id, "TPE1")) return r->artist;
  if (Is(id, "TALB")) return r->album;
  if (Is(id, "COMM")) return r->comment;
  if (Is(id, "TYER") || Is(id, "TDRC")) return r->year;
  if (Is(id, "TCON")) return r->genreName;
  return nullptr;
}

bool IsTaken(const char* id) {
  static const char* const kTaken[] = {"TIT2", "TIT1", "TPE1", "TALB", "COMM", "TYER", "TDRC", "TCON", "TRCK"};
  for (const char* kind : kTaken)
    if (Is(id, kind)) return true;
  return false;
}

// The leading decimal number as atoi reads it: white space, a sign, digits.
long long LeadingNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    if (value < 0x7FFFFFFF) value = value * 10 + (*text - '0');
  return negative ? -value : value;
}

// Where the text of a COMM value (behind its encoding byte) begins: past the
// three-letter language and the short description with its terminator.
std::size_t CommentTextStart(int encoding, const std::uint8_t* value, std::size_t length) {
  std::size_t at = 3;
  if (encoding == 1 || encoding == 2) {
    // Steps in pairs from the end of the language, so two zero bytes that belong to neighbouring
    // characters aren't taken for the terminator.
    for (; at + 1 < length; at += 2)
      if (value[at] == 0 && value[at + 1] == 0) return at + 2;
  } else {
    for (; at < length; ++at)
      if (value[at] == 0) return at + 1;
  }
  // No terminator found, or fewer than three bytes: the caller is left with an empty text.
  return length;
}

}  // namespace

void CId3v2Reader::FrameArea(const std::uint8_t* header, const std::uint8_t* extended, std::uint64_t fileSize,
                             std::uint64_t* start, std::uint64_t* length) {
  std::uint64_t begin = kHeaderSize;
  const std::uint64_t end = kHeaderSize + static_cast<std::uint64_t>(SyncSafe(header + 6));
  if (header[5] & kExtendedHeaderFlag) {
    // Version 3 counts the extended header without its size field, version 4
    // with it; without its size bytes there is no frame to find.
    if (extended == nullptr) {
      begin = end;
    } else {
      begin += header[3] == 3 ? 4 + static_cast<std::uint64_t>(readers::BigEndian32(extended)) : SyncSafe(extended);
    }
  }
  // A tag that claims more than the file holds is walked as far as it goes.
  const std::uint64_t last = end < fileSize ? end : fileSize;
  *start = begin;
  *length = begin < last ? last - begin : 0;
}

Result CId3v2Reader::ReadFile(const void* bytes, std::size_t size) {
  readers::MemorySource source(bytes, size);
  return ReadFile(source);
}

Result CId3v2Reader::ReadFile(readers::ByteSource& file) {
  Reset();
  const std::uint8_t* header = nullptr;
  std::size_t got = 0;
  if (const int cause = file.Fetch(0, kHeaderSize, &header, &got)) {
    errorCause = cause;
    return kId3v2FileError;
  }
  if (got < 3 || std::memcmp(header, "ID3", 3) != 0) return kId3v2NoTag;
  if (got < 5) return kId3v2BadVersion;
  const int major = header[3], revision = header[4];
  if (!((major == 3 && (revision == 0 || revision == 1)) || (major == 4 && revision == 0))) return kId3v2BadVersion;
  if (got < kHeaderSize) return kId3v2NoFrames;

  // The Need call below may end the life of header, so its ten bytes are kept here.
  std::uint8_t head[kHeaderSize];
  std::memcpy(head, header, sizeof head);
  std::uint8_t extended[4];
  bool haveExtended = false;
  if (head[5] & kExtendedHeaderFlag) {
    int cause = 0;
    const std::uint8_t* size = file.Need(kHeaderSize, 4, &cause);
    // A null with cause 0 means only that the file ends here; FrameArea then gets null and yields
    // an empty area.
    if (cause) {
      errorCause = cause;
      return kId3v2FileError;
    }
    if (size) {
      std::memcpy(extended, size, 4);
      haveExtended = true;
    }
  }
  std::uint64_t start = 0, length = 0;
  FrameArea(head, haveExtended ? extended : nullptr, file.size(), &start, &length);
  const Result parsed = ParseFrames(file, start, length, major);
  // When the walk fails, the texts taken so far stay in the record untrimmed and without the tag
  // bit.
  if (Failed(parsed)) return parsed;
  TrimTextFields();
  ClearTextTails();
  record.flags |= ItemFlag::kId3v2;
  return kResultOk;
}

Result CId3v2Reader::ParseFrames(const void* area, std::size_t length, int majorVersion) {
  readers::MemorySource source(area, length);
  return ParseFrames(source, 0, length, majorVersion);
}

Result CId3v2Reader::ParseFrames(readers::ByteSource& file, std::uint64_t start, std::uint64_t length,
                                 int majorVersion) {
  int count = 0;
  std::uint64_t p = 0;
  try {
    while (length - p >= kFrameHeaderSize) {
      int cause = 0;
      const std::uint8_t* h = file.Need(start + p, kFrameHeaderSize, &cause);
      if (h == nullptr) {
        if (!cause) break;
        errorCause = cause;
        return kId3v2FileError;
      }
      char id[4];
      std::memcpy(id, h, 4);
      std::uint64_t size = majorVersion == 4 ? SyncSafe(h + 4) : readers::BigEndian32(h + 4);
      if (Is(id, "GEOB")) size += 1;
      const std::uint8_t flags = h[9];
      // The format flags announce extra bytes ahead of the value (grouping,
      // encryption, data length); they belong to the frame's size.
      std::uint64_t value = p + kFrameHeaderSize;
      if (flags & 0x81) value += 4;
      if (flags & 0x44) value += 1;
      if (size == 0) break;  // padding
      const std::uint64_t next = p + kFrameHeaderSize + size;
      if (next > length) break;
      if (IsTaken(id)) {
        ++count;
        if (value < next) {
          const std::uint8_t* bytes = file.Need(start + value, static_cast<std::size_t>(next - value), &cause);
          if (bytes == nullptr) {
            if (!cause) break;
            errorCause = cause;
            return kId3v2FileError;
          }
          TakeFrame(id, bytes, static_cast<std::size_t>(next - value));
        }
      }
      p = next;
    }
  } catch (const std::bad_alloc&) {
    readers::ReportOutOfMemory();
    return kResultOutOfMemory;
  }
  return count ? kResultOk : kId3v2NoFrames;
}

// One frame of the nine: value is its bytes from the encoding byte on.
void CId3v2Reader::TakeFrame(const char* id, const std::uint8_t* value, std::size_t length) {
  MediaItemRecord& r = record;
  const int encoding = value[0];
  ++value, --length;
  if (Is(id, "TRCK")) {
    // Zero bytes dropped, so UTF-16 digits read as their low bytes.
    const std::size_t skip = encoding == 1 ? 2 : 0;
    char digits[64];
    std::size_t n = 0;
    for (std::size_t i = skip; i < length && n < sizeof digits - 1; ++i)
      if (value[i] != 0) digits[n++] = static_cast<char>(value[i]);
    digits[n] = '\0';
    if (n == 0) return;
    const long long number = LeadingNumber(digits);
    if (number > 0) r.trackNumber = static_cast<std::int32_t>(number);
    return;
  }

  char* field = TextFieldOf(id, &r);
  if (field == nullptr) return;
  if (Is(id, "COMM")) {
    if (length == 0) return;
    const std::size_t text = CommentTextStart(encoding, value, length);
    value += text, length -= text;
  }
  const std::size_t size = MediaItemRecord::kTextSize;
  switch (encoding) {
    case 1: {
      // UTF-16 behind its byte-order mark; FE FF marks the big-endian order.
      if (length <= 2) return;
      const bool bigEndian = value[0] == 0xFE && value[1] == 0xFF;
      readers::CopyUtf16Text(this, field, size, value + 2, length - 2, bigEndian);
      break;
    }
    case 2:
      if (length == 0) return;
      readers::CopyUtf16Text(this, field, size, value, length, true);
      break;
    case 3:
      if (length == 0) return;
      readers::CopyUtf8Text(this, field, size, value, length);
      break;
    default:
      if (length == 0) return;
      readers::CopyStoredText(field, size, value, length);
      break;
  }
}
