// Ogg: pages ("OggS", version 0, header type, 64-bit granule position,
// stream serial, sequence, CRC, segment count, segment table, body) carry
// the packets of one or more streams. A Vorbis or Opus stream begins with
// its identification packet alone on the first page, then the comment
// packet, which may span pages. The playing time is the granule position
// of the stream's last page: samples at the stream's rate, for Opus always
// 48 kHz and counting the pre-skip.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/results/AudioFormatResults.h"
#include "readers/AudioFile.h"
#include "readers/ByteOrder.h"

namespace readers {

namespace {

constexpr std::size_t kHeadSpan = 4096;
// The second look at the head, for a comment that the first did not hold
// whole: more than the longest page (27 + 255 + 255 * 255 bytes).
constexpr std::size_t kMoreSpan = 65536;
// The tail: the longest page, and an ID3v1 tag that some taggers append.
constexpr std::size_t kTailSpan = 65536;
// The first look at the tail, which holds the last page of most files: a
// scan copies no more of a file than an MP3 file's reads do. The whole
// tail span follows only where the reads allow it.
constexpr std::size_t kTailLook = 8192;
constexpr int kMaxFetches = 3;
constexpr std::size_t kPageHeader = 27;
// Candidates of the tail whose CRC is checked before the search gives up.
constexpr int kMaxTailChecks = 16;
constexpr std::uint32_t kOpusRate = 48000;

struct Page {
  std::uint8_t type = 0;
  std::uint64_t granule = 0;
  std::uint32_t serial = 0;
  std::size_t segments = 0;
  const std::uint8_t* table = nullptr;
  const std::uint8_t* body = nullptr;
  std::size_t size = 0;  // header, table and body
};

enum class PageFit { kWhole, kCut, kNoPage };

// The page at p, of which n bytes are at hand.
PageFit PageAt(const std::uint8_t* p, std::size_t n, Page* page) {
  if (n < 4) return PageFit::kCut;
  if (std::memcmp(p, "OggS", 4) != 0) return PageFit::kNoPage;
  if (n < kPageHeader) return PageFit::kCut;
  if (p[4] != 0) return PageFit::kNoPage;
  page->type = p[5];
  page->granule = LittleEndian64(p + 6);
  page->serial = LittleEndian32(p + 14);
  page->segments = p[26];
  if (n < kPageHeader + page->segments) return PageFit::kCut;
  page->table = p + kPageHeader;
  std::size_t body = 0;
  for (std::size_t i = 0; i < page->segments; ++i) body += page->table[i];
  page->size = kPageHeader + page->segments + body;
  if (n < page->size) return PageFit::kCut;
  page->body = page->table + page->segments;
  return PageFit::kWhole;
}

// The page's CRC (polynomial 0x04C11DB7, not reflected, over the page with
// its CRC field as zero), four bytes a step: the tail's last page is
// checked for every file a scan reads, and a byte a step would cost more
// than the file's reads.
bool CrcHolds(const std::uint8_t* p, std::size_t size) {
  struct Tables {
    std::uint32_t v[4][256];
  };
  static const Tables t = [] {
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      tables.v[0][i] = r;
    }
    for (int k = 1; k < 4; ++k)
      for (std::uint32_t i = 0; i < 256; ++i)
        tables.v[k][i] = (tables.v[k - 1][i] << 8) ^ tables.v[0][tables.v[k - 1][i] >> 24];
    return tables;
  }();
  auto update = [&](std::uint32_t crc, const std::uint8_t* bytes, std::size_t length) {
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
      crc ^= static_cast<std::uint32_t>(bytes[i]) << 24 | static_cast<std::uint32_t>(bytes[i + 1]) << 16 |
             static_cast<std::uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
      crc = t.v[3][crc >> 24] ^ t.v[2][(crc >> 16) & 0xFF] ^ t.v[1][(crc >> 8) & 0xFF] ^ t.v[0][crc & 0xFF];
    }
    for (; i < length; ++i) crc = (crc << 8) ^ t.v[0][((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
  };
  static constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t crc = update(0, p, 22);
  crc = update(crc, kZeros, 4);
  crc = update(crc, p + 26, size - 26);
  return crc == LittleEndian32(p + 22);
}

std::uint64_t Milliseconds(std::uint64_t samples, std::uint32_t rate) {
  return samples / rate * 1000 + samples % rate * 1000 / rate;
}

// The first two packets of the first stream, as far as the head windows go.
struct Head {
  std::uint32_t serial = 0;
  std::string packets[2];
  int complete = 0;       // packets ended
  std::uint64_t end = 0;  // where the page that ended the second packet ends
  bool anyPage = false;
};

Result ReadHead(SourceWindow& window, Head* head, int* cause) {
  std::uint64_t at = 0;
  for (std::size_t span : {kHeadSpan, kMoreSpan}) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(span, window.size() - at));
    if (n == 0) break;
    const std::uint8_t* bytes = window.Get(at, n, n, cause);
    if (*cause) return kAudioFileError;
    std::size_t used = 0;
    Page page;
    PageFit fit = PageFit::kCut;
    while (head->complete < 2 && (fit = PageAt(bytes + used, n - used, &page)) == PageFit::kWhole) {
      if (!head->anyPage) head->serial = page.serial;
      head->anyPage = true;
      used += page.size;
      if (page.serial != head->serial) continue;
      const std::uint8_t* body = page.body;
      for (std::size_t i = 0; i < page.segments && head->complete < 2; ++i) {
        head->packets[head->complete].append(reinterpret_cast<const char*>(body), page.table[i]);
        body += page.table[i];
        if (page.table[i] < 255) ++head->complete;
      }
      if (head->complete == 2) head->end = at + used;
    }
    at += used;
    if (head->complete == 2 || fit == PageFit::kNoPage || at >= window.size()) break;
  }
  return kResultOk;
}

// The granule position of the stream's last page in the last span bytes of
// the file; false when they hold none (a chained or cut file).
bool LastGranuleIn(SourceWindow& window, std::size_t span, std::uint32_t serial, std::uint64_t* granule, int* cause) {
  const std::uint64_t size = window.size();
  const std::uint64_t start = size > span ? size - span : 0;
  const std::size_t n = static_cast<std::size_t>(size - start);
  const std::uint8_t* bytes = window.Get(start, n, n, cause);
  if (bytes == nullptr || n < kPageHeader) return false;
  int checks = 0;
  for (std::size_t i = n - kPageHeader + 1; i-- > 0;) {
    if (bytes[i] != 'O' || std::memcmp(bytes + i, "OggS", 4) != 0) continue;
    Page page;
    // A granule of all ones: no packet ends on that page.
    if (PageAt(bytes + i, n - i, &page) != PageFit::kWhole || page.serial != serial || page.granule == ~0ull) continue;
    if (++checks > kMaxTailChecks) return false;
    if (!CrcHolds(bytes + i, page.size)) continue;
    *granule = page.granule;
    return true;
  }
  return false;
}

// The same in the file's tail: a short look first, then the whole tail
// span where the short one found no page and a read is left.
bool LastGranule(SourceWindow& window, std::uint32_t serial, std::uint64_t* granule, int* cause) {
  const bool shortLook = window.size() > kTailLook && window.fetches() + 2 <= kMaxFetches;
  if (shortLook && LastGranuleIn(window, kTailLook, serial, granule, cause)) return true;
  if (*cause) return false;
  return LastGranuleIn(window, kTailSpan, serial, granule, cause);
}

}  // namespace

Result ReadOgg(ByteSource& source, AudioFileInfo* info, int* cause) {
  *info = AudioFileInfo{};
  *cause = 0;
  AudioStream& s = info->stream;
  SourceWindow window(source);
  Head head;
  if (const Result read = ReadHead(window, &head, cause)) return read;
  if (!head.anyPage) return kOggNoStream;
  if (head.complete < 1) return kOggBadHeader;

  const std::string& id = head.packets[0];
  const auto* p = reinterpret_cast<const std::uint8_t*>(id.data());
  std::uint64_t preSkip = 0;
  std::size_t signature = 0;
  if (id.size() >= 7 && id.compare(0, 7, "\x01vorbis") == 0) {
    // Version, channels, rate, maximum, nominal and minimum bit rate.
    if (id.size() < 30 || LittleEndian32(p + 7) != 0 || p[11] == 0 || LittleEndian32(p + 12) == 0) return kOggBadHeader;
    s.coding = StreamFacts::kCodingVorbis;
    s.channels = p[11];
    s.samplingRate = LittleEndian32(p + 12);
    const std::uint32_t nominal = LittleEndian32(p + 20);
    if (nominal < 0x80000000u) s.bitRate = nominal;  // -1 and other negative values say nothing
    signature = 7;
  } else if (id.size() >= 8 && id.compare(0, 8, "OpusHead") == 0) {
    // Version (its high nibble the major one), channels, pre-skip, input rate.
    if (id.size() < 19 || (p[8] & 0xF0) != 0 || p[9] == 0) return kOggBadHeader;
    s.coding = StreamFacts::kCodingOpus;
    s.channels = p[9];
    s.samplingRate = kOpusRate;
    preSkip = p[10] | (p[11] << 8);
    signature = 8;
  } else {
    return kOggUnknownCoding;
  }

  const std::string& comment = head.packets[1];
  const char* const kCommentSignature = s.coding == StreamFacts::kCodingVorbis ? "\x03vorbis" : "OpusTags";
  if (comment.size() >= signature && comment.compare(0, signature, kCommentSignature) == 0)
    ParseVorbisComment(reinterpret_cast<const std::uint8_t*>(comment.data()) + signature, comment.size() - signature,
                       &info->texts);

  std::uint64_t granule = 0;
  if (LastGranule(window, head.serial, &granule, cause)) {
    if (s.coding == StreamFacts::kCodingOpus) {
      s.milliseconds = granule > preSkip ? Milliseconds(granule - preSkip, kOpusRate) : 0;
    } else {
      s.milliseconds = Milliseconds(granule, s.samplingRate);
    }
  } else if (*cause) {
    return kAudioFileError;
  }
  s.audioBytes = source.size() - std::min(head.end, source.size());
  if (s.bitRate == 0) s.bitRate = AverageBitRate(s.audioBytes, s.milliseconds);
  return kResultOk;
}

}  // namespace readers
