/*
 * Builds FLAC, Ogg and MP4 files in memory as strings, from integer fields up to whole tagged
 * samples. Small helpers write numbers in the byte order each format wants, the next layer wraps
 * bodies in blocks, pages or boxes whose sizes are computed from the content, and the Sample
 * functions join these into complete files. Nesting runs from the inside out, because a
 * container's size field needs its finished body. OggStream collects packets first and lays out
 * pages only when asked, and CountingSource serves such bytes to a reader while recording its
 * fetches.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "readers/ByteSource.h"
#include "support/AudioBytes.h"

// FLAC, Ogg and MP4 files built byte by byte for the reader tests.
namespace formats {

using audio::BigEndian;
using audio::LittleEndian;

inline std::string BigEndian64(std::uint64_t n) {
  return BigEndian(static_cast<std::uint32_t>(n >> 32)) + BigEndian(static_cast<std::uint32_t>(n));
}
inline std::string LittleEndian64(std::uint64_t n) {
  return LittleEndian(static_cast<std::uint32_t>(n)) + LittleEndian(static_cast<std::uint32_t>(n >> 32));
}
inline std::string BigEndian16(std::uint16_t n) { return {static_cast<char>(n >> 8), static_cast<char>(n)}; }
inline std::string LittleEndian16(std::uint16_t n) { return {static_cast<char>(n), static_cast<char>(n >> 8)}; }

// Vendor, count and "KEY=value" fields.
inline std::string VorbisComment(const std::vector<std::string>& fields, const std::string& vendor = "test") {
  // Lengths count bytes and no terminator follows the text: the field "TITLE=a" is written as 7,
  // 0, 0, 0 and then its seven characters. The closing framing byte is left to
  // VorbisCommentPacket, as FLAC and Opus carry the same structure without it.
  std::string out = LittleEndian(static_cast<std::uint32_t>(vendor.size())) + vendor +
                    LittleEndian(static_cast<std::uint32_t>(fields.size()));
  for (const std::string& field : fields) out += LittleEndian(static_cast<std::uint32_t>(field.size())) + field;
  return out;
}

// --- FLAC

inline std::string FlacBlock(int type, const std::string& body, bool last = false) {
  // The length has 24 bits and leaves out the four header bytes, so a body must stay below 16 MiB
  // or its upper bits are lost.
  const auto n = static_cast<std::uint32_t>(body.size());
  return std::string{static_cast<char>(type | (last ? 0x80 : 0)), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                     static_cast<char>(n)} +
         body;
}

inline std::string StreamInfo(std::uint32_t rate, int channels, int bits, std::uint64_t samples) {
  // The block is always 34 bytes long; block sizes, frame sizes and the MD5 sum stay zero, which
  // the format reads as unknown for the frame sizes and the sum.
  std::string b(34, '\0');
  b[10] = static_cast<char>(rate >> 12);
  b[11] = static_cast<char>(rate >> 4);
  // Rate (20 bits), channels less one (3), bits less one (5) and samples (36) are packed without
  // gaps. For 44100 Hz, 2 channels and 16 bits, bytes 10 to 13 become 0A C4 42 F0 while the sample
  // count fits in 32 bits.
  b[12] = static_cast<char>(((rate & 0x0F) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4));
  b[13] = static_cast<char>((((bits - 1) & 0x0F) << 4) | ((samples >> 32) & 0x0F));
  for (int i = 0; i < 4; ++i) b[14 + i] = static_cast<char>(samples >> (24 - 8 * i));
  return FlacBlock(0, b);
}

// "fLaC", the blocks (the last one marked), then audio bytes.
inline std::string Flac(std::vector<std::string> blocks, std::size_t audio = 1000) {
  // Needs at least one block. The vector is a copy, so the mark does not reach the caller's
  // blocks.
  blocks.back()[0] = static_cast<char>(blocks.back()[0] | 0x80);
  std::string out = "fLaC";
  for (const std::string& block : blocks) out += block;
  return out + std::string(audio, '\x55');
}

// --- Ogg

inline std::uint32_t OggCrc(const std::string& page) {
  std::uint32_t crc = 0;
  for (unsigned char c : page) {
    // Ogg's checksum works from the top bit down, starts at zero and has no final inversion,
    // unlike the common zip CRC-32, so a stock routine for that one would give other values.
    crc ^= static_cast<std::uint32_t>(c) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// One page of segments (each at most 255 bytes) with a valid CRC.
inline std::string OggPage(std::uint32_t serial, std::uint32_t sequence, int type, std::uint64_t granule,
                           const std::vector<std::string>& segments) {
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(type);
  // The four zero bytes hold the checksum's place, since the checksum is defined over the page
  // with that field zeroed.
  page += LittleEndian64(granule) + LittleEndian(serial) + LittleEndian(sequence) + std::string(4, '\0');
  page += static_cast<char>(segments.size());
  std::string body;
  for (const std::string& s : segments) {
    // The segment table comes in full before the data, hence the separate body. A size of 255
    // means the packet goes on in the next segment; a smaller one ends it.
    page += static_cast<char>(s.size());
    body += s;
  }
  page += body;
  const std::string crc = LittleEndian(OggCrc(page));
  // Offset 22 is 4 for "OggS", 1 for the version, 1 for the type, 8 for the granule, 4 for the
  // serial and 4 for the sequence.
  page.replace(22, 4, crc);
  return page;
}

// Packets laid into pages of at most maxSegments segments each; a page's
// granule is granules[i] where given (else -1 when no packet ends there, 0
// otherwise). The first page is the stream's first, the last its last.
class OggStream {
 public:
  // maxSegments must lie between 1 and 255, because a page stores its segment count in one byte. A
  // small value forces packets to span pages.
  explicit OggStream(std::uint32_t serial = 0x1234, std::size_t maxSegments = 255)
      : serial_(serial), maxSegments_(maxSegments) {}

  // Each packet starts a page of its own when alone is set.
  void Add(const std::string& packet, bool alone = false) { packets_.push_back({packet, alone}); }

  // Works in two passes: packets are first cut into segments and grouped by page, then the pages
  // are written, since the last page must be known before its flag and granule can be set.
  std::vector<std::string> Pages(std::uint64_t lastGranule) const {
    std::vector<std::vector<std::string>> pageSegments;
    std::vector<bool> pageEnds;
    std::vector<std::string> current;
    bool endsHere = false;
    auto flush = [&] {
      // Flushes may follow each other directly, as between two packets that both stand alone;
      // without this check an empty page would appear.
      if (current.empty()) return;
      pageSegments.push_back(current);
      pageEnds.push_back(endsHere);
      current.clear();
      endsHere = false;
    };
    for (const auto& [packet, alone] : packets_) {
      if (alone) flush();
      std::size_t at = 0;
      for (;;) {
        // A packet of 300 bytes gives segments of 255 and 45. One of 510 gives 255, 255 and 0, the
        // empty segment being needed to show that the packet ends there.
        const std::size_t n = std::min<std::size_t>(255, packet.size() - at);
        current.push_back(packet.substr(at, n));
        at += n;
        // Set before the flush below, so that a page filled by a packet's last segment is recorded
        // as one where a packet ends.
        if (n < 255) endsHere = true;
        if (current.size() == maxSegments_) flush();
        if (n < 255) break;
      }
      if (alone) flush();
    }
    flush();
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < pageSegments.size(); ++i) {
      // The type bits are 1 for a continued packet, 2 for the first page and 4 for the last; a
      // stream of one page carries 6.
      int type = i == 0 ? 2 : 0;
      if (i + 1 == pageSegments.size()) type |= 4;
      // A page that starts inside a packet says so.
      if (i > 0 && pageSegments[i - 1].back().size() == 255) type |= 1;
      const std::uint64_t granule = i + 1 == pageSegments.size() ? lastGranule : pageEnds[i] ? 0 : ~0ull;
      pages.push_back(OggPage(serial_, static_cast<std::uint32_t>(i), type, granule, pageSegments[i]));
    }
    return pages;
  }

  std::string File(std::uint64_t lastGranule) const {
    std::string out;
    for (const std::string& page : Pages(lastGranule)) out += page;
    return out;
  }

 private:
  std::uint32_t serial_;
  std::size_t maxSegments_;
  std::vector<std::pair<std::string, bool>> packets_;
};

inline std::string VorbisId(int channels, std::uint32_t rate, std::uint32_t nominal = 0) {
  // The bit rates stand in the order maximum, nominal, minimum, with zero for those not set. The
  // final bytes give the two block sizes, 256 and 2048, and the framing bit.
  return std::string("\x01vorbis") + LittleEndian(0) + static_cast<char>(channels) + LittleEndian(rate) +
         LittleEndian(0) + LittleEndian(nominal) + LittleEndian(0) + "\xB8\x01";
}
inline std::string VorbisCommentPacket(const std::vector<std::string>& fields) {
  return "\x03vorbis" + VorbisComment(fields) + "\x01";
}
inline std::string OpusHead(int channels, std::uint16_t preSkip, std::uint32_t inputRate = 44100) {
  // After the version come channels, pre-skip, input rate, output gain and a mapping family of 0,
  // 19 bytes in all.
  return std::string("OpusHead") + '\x01' + static_cast<char>(channels) + LittleEndian16(preSkip) +
         LittleEndian(inputRate) + LittleEndian16(0) + '\0';
}
inline std::string OpusTags(const std::vector<std::string>& fields) { return "OpusTags" + VorbisComment(fields); }

// --- MP4

inline std::string Box(const std::string& type, const std::string& body) {
  // The size counts the box's own header of 8 bytes; the 64-bit form below has a header of 16, so
  // a body of 100 bytes gives 108 here and 116 there.
  return BigEndian(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}
// A box with a 64-bit size (size field 1).
inline std::string LargeBox(const std::string& type, const std::string& body) {
  return BigEndian(1) + type + BigEndian64(body.size() + 16) + body;
}
inline std::string FullBox(const std::string& type, int version, const std::string& body) {
  return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') + body);
}

// mvhd and mdhd of version 0 or 1.
inline std::string TimeBox(const std::string& type, std::uint32_t scale, std::uint64_t duration, int version = 0) {
  // Version 1 widens the creation time, modification time and duration to 64 bits, while the time
  // scale keeps 32.
  const std::string times =
      version == 1 ? std::string(16, '\0') + BigEndian(scale) + BigEndian64(duration)
                   : std::string(8, '\0') + BigEndian(scale) + BigEndian(static_cast<std::uint32_t>(duration));
  // The zeros fill the rest of each layout: 80 bytes for mvhd, and 4 for the language and the
  // field after it in mdhd.
  return FullBox(type, version, times + std::string(type == "mvhd" ? 80 : 4, '\0'));
}

inline std::string Handler(const std::string& kind) {
  return FullBox("hdlr", 0, std::string(4, '\0') + kind + std::string(12, '\0') + '\0');
}

// A sound sample entry (version 0) with its children.
inline std::string SoundEntry(const std::string& type, int channels, int bits, std::uint32_t rate,
                              const std::string& children) {
  // The rate is 16.16 fixed point, so rates from 65536 Hz up lose their high bits here; AlacBox
  // holds the rate as a full 32-bit number.
  return Box(type, std::string(6, '\0') + BigEndian16(1) + std::string(8, '\0') + BigEndian16(channels) +
                       BigEndian16(bits) + std::string(4, '\0') + BigEndian(rate << 16) + children);
}

inline std::string Esds(std::uint32_t avgBitRate) {
  // The maximum bit rate is written as twice the average, so a reader that takes the wrong one
  // shows it. The decoder's setup bytes at the end stay the same for any rate and channel count.
  const std::string config = std::string("\x40\x15") + std::string(3, '\0') + BigEndian(avgBitRate * 2) +
                             BigEndian(avgBitRate) + "\x05\x02\x12\x10";
  const std::string decoder = "\x04" + std::string(1, static_cast<char>(config.size())) + config;
  // The explicit length 3 is needed, as the literal begins with a zero byte and would otherwise
  // become an empty string. The nested sizes, 17 and 25, fit the one-byte form, which holds up to
  // 127.
  const std::string es = std::string("\x00\x01\x00", 3) + decoder + "\x06\x01\x02";
  return FullBox("esds", 0, "\x03" + std::string(1, static_cast<char>(es.size())) + es);
}

inline std::string AlacBox(int bits, int channels, std::uint32_t avgBitRate, std::uint32_t rate) {
  return FullBox("alac", 0,
                 BigEndian(4096) + '\0' + static_cast<char>(bits) + "\x28\x0A\x0E" + static_cast<char>(channels) +
                     BigEndian16(255) + BigEndian(0) + BigEndian(avgBitRate) + BigEndian(rate));
}

inline std::string Track(const std::string& handler, const std::string& entry, std::uint32_t scale,
                         std::uint64_t duration) {
  // The sample table lists one entry and no samples, so it describes the coding but cannot locate
  // audio in the file.
  const std::string stsd = FullBox("stsd", 0, BigEndian(1) + entry);
  const std::string stbl = Box("stbl", stsd + FullBox("stsz", 0, std::string(8, '\0')));
  return Box("trak", FullBox("tkhd", 0, std::string(80, '\0')) +
                         Box("mdia", TimeBox("mdhd", scale, duration) + Handler(handler) + Box("minf", stbl)));
}

// A tag atom with one data box of the given type word.
inline std::string Atom(const std::string& type, std::uint32_t kind, const std::string& value) {
  // The type word is 1 for UTF-8 text and 0 for binary values such as the track number; the zero
  // word after it is the locale.
  return Box(type, Box("data", BigEndian(kind) + BigEndian(0) + value));
}
inline std::string TextAtom(const std::string& type, const std::string& utf8) { return Atom(type, 1, utf8); }
inline std::string Trkn(std::uint16_t track, std::uint16_t total) {
  return Atom("trkn", 0, BigEndian16(0) + BigEndian16(track) + BigEndian16(total) + BigEndian16(0));
}

inline std::string Tags(const std::string& atoms) {
  return Box("udta", FullBox("meta", 0, Handler("mdir") + Box("ilst", atoms)));
}

inline std::string Ftyp() { return Box("ftyp", "M4A " + BigEndian(0) + "M4A mp42isom"); }

// --- Whole small files of each coding, as a scan meets them

// The tags every sample file carries (UTF-8).
struct SampleTags {
  std::string title, artist, album;
  int track = 1;
};

inline std::vector<std::string> SampleFields(const SampleTags& t) {
  return {"TITLE=" + t.title, "ARTIST=" + t.artist, "ALBUM=" + t.album, "TRACKNUMBER=" + std::to_string(t.track)};
}

// FLAC: STREAMINFO, the comment, then audio bytes.
inline std::string FlacSample(const SampleTags& t, std::uint32_t rate, int channels, std::uint32_t seconds) {
  // The sample count is multiplied in 64 bits: 44100 Hz for 200 seconds gives 8820000.
  return Flac(
      {StreamInfo(rate, channels, 16, std::uint64_t{rate} * seconds), FlacBlock(4, VorbisComment(SampleFields(t)))},
      4000);
}

// Ogg Vorbis: the three header packets, audio packets, the last granule.
inline std::string VorbisSample(const SampleTags& t, std::uint32_t rate, int channels, std::uint32_t seconds) {
  OggStream stream;
  stream.Add(VorbisId(channels, rate, 128000), true);
  stream.Add(VorbisCommentPacket(SampleFields(t)), true);
  stream.Add("\x05vorbis" + std::string(300, 's'));
  // Standing alone, the first audio packet closes the setup header's page, so audio starts on a
  // fresh page. The other seven share the last page, which carries the stream's length as its
  // granule.
  for (int i = 0; i < 8; ++i) stream.Add(std::string(400, static_cast<char>(i)), i == 0);
  return stream.File(std::uint64_t{rate} * seconds);
}

// Ogg Opus (48 kHz granules, 312 samples of pre-skip).
inline std::string OpusSample(const SampleTags& t, int channels, std::uint32_t seconds) {
  OggStream stream(0x0505);
  stream.Add(OpusHead(channels, 312, 44100), true);
  stream.Add(OpusTags(SampleFields(t)), true);
  for (int i = 0; i < 8; ++i) stream.Add(std::string(200, static_cast<char>(i)), i == 0);
  // Opus granules count at 48 kHz whatever the input rate and include the pre-skip: 10 seconds end
  // at 480312, and taking off 312 leaves exactly 10 seconds.
  return stream.File(48000ull * seconds + 312);
}

// MP4 with an AAC ("mp4a") or ALAC ("alac") sound track, moov first.
inline std::string Mp4Sample(const SampleTags& t, bool alac, std::uint32_t rate, int channels, std::uint32_t seconds) {
  const std::string entry = alac ? SoundEntry("alac", channels, 16, rate, AlacBox(16, channels, 900000, rate))
                                 : SoundEntry("mp4a", channels, 16, rate, Esds(128000));
  // The literals are split after \xA9 because the A of "ART" and the a of "alb" are hex digits and
  // would be drawn into the escape; the n of "nam" is not one.
  const std::string tags = Tags(TextAtom("\xA9nam", t.title) +
                                TextAtom("\xA9"
                                         "ART",
                                         t.artist) +
                                TextAtom("\xA9"
                                         "alb",
                                         t.album) +
                                Trkn(static_cast<std::uint16_t>(t.track), 0));
  // The movie header counts milliseconds and the track counts samples, so both state the same
  // duration in different units.
  const std::string movie = Box("moov", TimeBox("mvhd", 1000, std::uint64_t{seconds} * 1000) +
                                            Track("soun", entry, rate, std::uint64_t{rate} * seconds) + tags);
  return Ftyp() + movie + Box("mdat", std::string(6000, 'm'));
}

// A reader's source that counts what it is asked for: each fetch a read of
// the file at most.
class CountingSource : public readers::MemorySource {
 public:
  explicit CountingSource(const std::string& bytes) : MemorySource(bytes.data(), bytes.size()) {}
  int Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) override {
    // Recorded before the base class answers, so a fetch that fails or returns fewer bytes is
    // counted too, with the length asked for.
    fetches.emplace_back(offset, length);
    return MemorySource::Fetch(offset, length, bytes, got);
  }
  std::vector<std::pair<std::uint64_t, std::size_t>> fetches;
};

}  // namespace formats
