// MP4 (ISO base media, also QuickTime): boxes of a 32-bit size (1: a 64-bit
// size follows the type; 0: to the end of what holds the box) and a type.
// The movie box "moov" holds "mvhd" (time scale, duration) and a "trak" per
// track: "mdia" with "mdhd" (the track's time scale and duration), "hdlr"
// ("soun" for sound) and "minf"/"stbl"/"stsd", whose first sample entry
// ("mp4a" for AAC, "alac") gives the sampling rate and channels and holds
// "esds" (the average bit rate) or an "alac" box (the coder's setup). The
// tags are the "ilst" of "udta"/"meta": an atom per tag holding a "data"
// box. The audio ("mdat") lies before or after "moov"; the walk skips it by
// its header, so a movie box at the end costs one read of the file's tail.
#include <algorithm>
#include <cstring>

#include "base/results/AudioFormatResults.h"
#include "platform/CodePage.h"
#include "readers/AudioFile.h"
#include "readers/ByteOrder.h"

namespace readers {

namespace {

constexpr std::size_t kHeadSpan = 4096;
// The movie box comes in one read up to this size; a larger one (a big
// cover picture in its tags) is walked in windows of kInnerSpan.
constexpr std::size_t kMoovSpan = 256 * 1024;
constexpr std::size_t kInnerSpan = 16384;
// Beyond this many reads the walk stops: a file of countless tiny boxes
// costs no more than a normal one.
constexpr int kMaxFetches = 6;
constexpr int kMaxBoxes = 4096;
// A tag longer than this is passed over.
constexpr std::size_t kMaxText = 64 * 1024;

constexpr std::uint32_t Type(const char (&name)[5]) {
  return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[2])) << 8) | static_cast<std::uint8_t>(name[3]);
}
// The "©" atoms: 0xA9 and three letters.
constexpr std::uint32_t Copyright(const char (&name)[4]) {
  return 0xA9000000u | (static_cast<std::uint32_t>(name[0]) << 16) | (static_cast<std::uint32_t>(name[1]) << 8) |
         static_cast<std::uint32_t>(name[2]);
}

struct Box {
  std::uint32_t type = 0;
  std::uint64_t start = 0, body = 0, end = 0;
  std::uint64_t BodySize() const { return end - body; }
};

// A track's facts, as far as its boxes give them.
struct Track {
  bool sound = false;
  std::uint32_t entry = 0;  // type of the first sample entry
  std::uint32_t timeScale = 0;
  std::uint64_t duration = 0;
  std::uint32_t samplingRate = 0, channels = 0, bits = 0, bitRate = 0;
};

struct Movie {
  std::uint32_t timeScale = 0;
  std::uint64_t duration = 0;
  bool haveTrack = false;
  Track audio;
  bool anySound = false;
};

std::uint64_t Milliseconds(std::uint64_t duration, std::uint32_t scale) {
  return duration / scale * 1000 + duration % scale * 1000 / scale;
}

class Walk {
 public:
  Walk(SourceWindow& window, AudioTexts* texts) : window_(window), texts_(texts) {}

  int cause = 0;
  bool failed() const { return cause != 0; }

  // The box at at within [at, end); false when none fits there whole.
  bool BoxAt(std::uint64_t at, std::uint64_t end, std::size_t span, Box* box) {
    if (end - at < 8 || ++boxes_ > kMaxBoxes) return false;
    if (!window_.Holds(at, 8) && window_.fetches() >= kMaxFetches) return false;
    const std::uint8_t* p = window_.Get(at, 8, span, &cause);
    if (p == nullptr) return false;
    std::uint64_t size = BigEndian32(p);
    box->type = BigEndian32(p + 4);
    std::uint64_t header = 8;
    if (size == 1) {
      if (end - at < 16) return false;
      p = window_.Get(at, 16, span, &cause);
      if (p == nullptr) return false;
      size = BigEndian64(p + 8);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header || size > end - at) return false;
    box->start = at;
    box->body = at + header;
    box->end = at + size;
    return true;
  }

  // Up to length bytes of a box's body from offset (exactly so many, else null).
  const std::uint8_t* Body(const Box& box, std::uint64_t offset, std::size_t length) {
    if (offset > box.BodySize() || length > box.BodySize() - offset) return nullptr;
    if (!window_.Holds(box.body + offset, length) && window_.fetches() >= kMaxFetches) return nullptr;
    return window_.Get(box.body + offset, length, kInnerSpan, &cause);
  }

  void ReadMovie(const Box& moov, Movie* movie) {
    Box box;
    for (std::uint64_t at = moov.body; !failed() && BoxAt(at, moov.end, kInnerSpan, &box); at = box.end) {
      if (box.type == Type("mvhd")) {
        TimeOf(box, &movie->timeScale, &movie->duration);
      } else if (box.type == Type("trak")) {
        Track track;
        Children(box, [&](const Box& mdia) {
          if (mdia.type == Type("mdia")) MediaBox(mdia, &track);
        });
        movie->anySound |= track.sound;
        if (!movie->haveTrack && track.sound && (track.entry == Type("mp4a") || track.entry == Type("alac"))) {
          movie->haveTrack = true;
          movie->audio = track;
        }
      } else if (box.type == Type("udta")) {
        Children(box, [&](const Box& meta) {
          if (meta.type == Type("meta")) Meta(meta);
        });
      } else if (box.type == Type("meta")) {
        Meta(box);
      }
    }
  }

 private:
  template <typename Each>
  void Children(const Box& parent, Each each, std::uint64_t skip = 0) {
    Box box;
    if (skip > parent.BodySize()) return;
    for (std::uint64_t at = parent.body + skip; !failed() && BoxAt(at, parent.end, kInnerSpan, &box); at = box.end)
      each(box);
  }

  // mvhd and mdhd: version 1 has 64-bit times and duration.
  void TimeOf(const Box& box, std::uint32_t* scale, std::uint64_t* duration) {
    const std::uint8_t* version = Body(box, 0, 1);
    if (version == nullptr) return;
    if (*version == 1) {
      if (const std::uint8_t* p = Body(box, 20, 12)) *scale = BigEndian32(p), *duration = BigEndian64(p + 4);
    } else {
      if (const std::uint8_t* p = Body(box, 12, 8)) *scale = BigEndian32(p), *duration = BigEndian32(p + 4);
    }
  }

  void MediaBox(const Box& mdia, Track* track) {
    Children(mdia, [&](const Box& box) {
      if (box.type == Type("mdhd")) {
        TimeOf(box, &track->timeScale, &track->duration);
      } else if (box.type == Type("hdlr")) {
        if (const std::uint8_t* p = Body(box, 8, 4)) track->sound = BigEndian32(p) == Type("soun");
      } else if (box.type == Type("minf")) {
        Children(box, [&](const Box& stbl) {
          if (stbl.type != Type("stbl")) return;
          Children(stbl, [&](const Box& stsd) {
            if (stsd.type == Type("stsd") && track->entry == 0) SampleEntry(stsd, track);
          });
        });
      }
    });
  }

  // The first entry of "stsd" (version and flags, an entry count, then the
  // entries): the sound sample entry's fields behind its 8 reserved bytes.
  void SampleEntry(const Box& stsd, Track* track) {
    Box entry;
    if (stsd.BodySize() < 8 || !BoxAt(stsd.body + 8, stsd.end, kInnerSpan, &entry)) return;
    track->entry = entry.type;
    const std::uint8_t* p = Body(entry, 0, 28);
    if (p == nullptr) return;
    const std::uint16_t version = BigEndian16(p + 8);
    track->channels = BigEndian16(p + 16);
    track->bits = BigEndian16(p + 18);
    track->samplingRate = BigEndian32(p + 24) >> 16;
    std::uint64_t children = 28;
    if (version == 1) {
      children += 16;
    } else if (version == 2) {
      // The rate as a double at 32, the channels at 40.
      if (const std::uint8_t* v2 = Body(entry, 32, 12)) {
        const std::uint64_t bits = BigEndian64(v2);
        double rate = 0;
        std::memcpy(&rate, &bits, sizeof rate);
        track->samplingRate = rate > 0 && rate < 4.0e9 ? static_cast<std::uint32_t>(rate) : 0;
        track->channels = BigEndian32(v2 + 8);
      }
      children += 36;
    }
    Children(
        entry,
        [&](const Box& box) {
          if (box.type == Type("esds")) {
            Esds(box, track);
          } else if (box.type == Type("alac")) {
            Alac(box, track);
          } else if (box.type == Type("wave")) {
            Children(box, [&](const Box& inner) {
              if (inner.type == Type("esds")) Esds(inner, track);
            });
          }
        },
        children);
  }

  // Descriptors in the MPEG-4 system's form: a tag, a length in up to four
  // 7-bit bytes. ES_Descriptor (3) holds DecoderConfigDescriptor (4), whose
  // average bit rate sits at its 9th byte.
  void Esds(const Box& box, Track* track) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(box.BodySize(), 256));
    const std::uint8_t* p = Body(box, 0, n);
    if (p == nullptr) return;
    std::size_t at = 4;
    auto descriptor = [&](int tag) {
      if (at >= n || p[at] != tag) return false;
      ++at;
      for (int k = 0; k < 4 && at < n; ++k)
        if ((p[at++] & 0x80) == 0) break;
      return at <= n;
    };
    if (!descriptor(3) || n - at < 3) return;
    const std::uint8_t flags = p[at + 2];
    at += 3;
    if (flags & 0x80) at += 2;
    if ((flags & 0x40) && at < n) at += 1 + p[at];
    if (flags & 0x20) at += 2;
    if (!descriptor(4) || at > n || n - at < 13) return;
    track->bitRate = BigEndian32(p + at + 9);
  }

  // The ALAC setup (24 bytes, behind version and flags): bit depth at 5,
  // channels at 9, average bit rate at 16, sampling rate at 20.
  void Alac(const Box& box, Track* track) {
    const std::uint64_t skip = box.BodySize() >= 28 ? 4 : 0;
    const std::uint8_t* p = Body(box, skip, 24);
    if (p == nullptr) return;
    track->bits = p[5];
    track->channels = p[9];
    track->bitRate = BigEndian32(p + 16);
    if (const std::uint32_t rate = BigEndian32(p + 20)) track->samplingRate = rate;
  }

  // "meta" is a full box in MP4 files and a plain one in QuickTime's: its
  // first child ("hdlr") tells which.
  void Meta(const Box& meta) {
    const std::uint8_t* p = Body(meta, 4, 4);
    const std::uint64_t skip = p && BigEndian32(p) == Type("hdlr") ? 0 : 4;
    Children(
        meta,
        [&](const Box& ilst) {
          if (ilst.type != Type("ilst")) return;
          Children(ilst, [&](const Box& atom) { Atom(atom); });
        },
        skip);
  }

  // One tag atom: its first "data" box (type word, locale, value).
  void Atom(const Box& atom) {
    std::string* text = nullptr;
    switch (atom.type) {
      case Copyright("nam"): text = &texts_->title; break;
      case Copyright("ART"): text = &texts_->artist; break;
      case Copyright("alb"): text = &texts_->album; break;
      case Copyright("day"): text = &texts_->date; break;
      case Copyright("cmt"): text = &texts_->comment; break;
      case Copyright("gen"): text = &texts_->genre; break;
      case Type("trkn"):
      case Type("gnre"): break;
      default: return;
    }
    Box data;
    if (!BoxAt(atom.body, atom.end, kInnerSpan, &data) || data.type != Type("data") || data.BodySize() < 8 ||
        data.BodySize() - 8 > kMaxText)
      return;
    const std::size_t length = static_cast<std::size_t>(data.BodySize() - 8);
    const std::uint8_t* p = Body(data, 0, 8 + length);
    if (p == nullptr) return;
    const std::uint32_t kind = BigEndian32(p) & 0xFFFFFF;
    const std::uint8_t* value = p + 8;
    if (text) {
      if (!text->empty()) return;
      if (kind == 1) {
        text->assign(reinterpret_cast<const char*>(value), length);
      } else if (kind == 2) {
        std::u16string wide;
        for (std::size_t i = 0; i + 1 < length; i += 2) wide.push_back(static_cast<char16_t>(BigEndian16(value + i)));
        *text = platform::Utf16ToUtf8(wide);
      }
      text->resize(std::min(text->size(), text->find('\0')));
    } else if (atom.type == Type("trkn")) {
      // Two reserved bytes, the track, the total.
      if (length >= 4 && texts_->trackNumber == -1 && BigEndian16(value + 2) > 0)
        texts_->trackNumber = BigEndian16(value + 2);
    } else if (length >= 2 && texts_->genreCode == -1) {
      // "gnre" counts the ID3v1 genres from 1.
      const std::uint16_t genre = BigEndian16(value);
      if (genre >= 1 && genre <= 256) texts_->genreCode = genre - 1;
    }
  }

  SourceWindow& window_;
  AudioTexts* texts_;
  int boxes_ = 0;
};

}  // namespace

Result ReadMp4(ByteSource& source, AudioFileInfo* info, int* cause) {
  *info = AudioFileInfo{};
  *cause = 0;
  SourceWindow window(source);
  Walk walk(window, &info->texts);
  Movie movie;
  bool haveMovie = false;
  std::uint64_t mdat = 0, moovSize = 0;
  std::size_t span = kHeadSpan;
  Box box;
  for (std::uint64_t at = 0; walk.BoxAt(at, source.size(), span, &box); at = box.end) {
    if (box.type == Type("mdat")) {
      mdat += box.BodySize();
    } else if (box.type == Type("moov") && !haveMovie) {
      // The whole movie box in one read, with the header of the box behind it.
      const std::uint64_t want = std::min<std::uint64_t>(box.end - box.start + 16, kMoovSpan);
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(want, source.size() - box.start));
      if (!window.Holds(box.start, n) && window.Get(box.start, n, n, &walk.cause) == nullptr) break;
      walk.ReadMovie(box, &movie);
      if (walk.failed()) break;
      haveMovie = true;
      moovSize = box.end - box.start;
    }
    // Once the movie is in, the boxes behind it count only as far as the
    // window goes. Before it, what lies beyond the window (the audio
    // data, then most often the movie box at the end) comes in one read.
    if (haveMovie && !window.Holds(box.end, 8)) break;
    span = kMoovSpan;
  }
  if (walk.failed()) {
    *cause = walk.cause;
    return kAudioFileError;
  }
  if (!haveMovie) return kMp4NoMovie;
  if (!movie.haveTrack) return kMp4NoAudio;

  const Track& t = movie.audio;
  AudioStream& s = info->stream;
  s.coding = t.entry == Type("alac") ? StreamFacts::kCodingAlac : StreamFacts::kCodingAac;
  s.samplingRate = t.samplingRate ? t.samplingRate : t.timeScale;
  s.channels = t.channels;
  s.bitsPerSample = s.coding == StreamFacts::kCodingAlac ? t.bits : 0;
  // A duration of all ones stands for an unknown one.
  if (t.timeScale && t.duration && t.duration != 0xFFFFFFFFu && t.duration != ~0ull) {
    s.milliseconds = Milliseconds(t.duration, t.timeScale);
  } else if (movie.timeScale && movie.duration != 0xFFFFFFFFu && movie.duration != ~0ull) {
    s.milliseconds = Milliseconds(movie.duration, movie.timeScale);
  }
  s.audioBytes = mdat ? mdat : source.size() - moovSize;
  s.bitRate = t.bitRate ? t.bitRate : AverageBitRate(s.audioBytes, s.milliseconds);
  return kResultOk;
}

}  // namespace readers
