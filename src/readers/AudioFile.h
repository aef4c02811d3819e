#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "catalogue/MediaItem.h"
#include "readers/ByteSource.h"

// What the readers of FLAC, Ogg and MP4 files find, in a form of their own:
// the facts of the stream and the tag texts as the file holds them (UTF-8),
// before any of it is squeezed into the item record's code page 932 fields.
namespace readers {

struct AudioTexts {
  std::string title, artist, album, date, comment, genre;  // UTF-8, empty when absent
  std::int32_t trackNumber = -1;
  std::int32_t genreCode = -1;  // ID3v1 code (an MP4 "gnre" atom), -1 unknown
};

struct AudioStream {
  std::uint8_t coding = StreamFacts::kCodingMpeg;  // a StreamFacts coding value
  std::uint32_t samplingRate = 0;                  // Hz
  std::uint32_t channels = 0;
  std::uint32_t bitsPerSample = 0;  // 0 where the coding has none
  std::uint64_t milliseconds = 0;   // playing time, 0 unknown
  std::uint32_t bitRate = 0;        // bit/s: the stream's own where it gives one, else the file's average
  std::uint64_t audioBytes = 0;     // what follows the headers and tags
};

struct AudioFileInfo {
  AudioStream stream;
  AudioTexts texts;
};

// A reader of one coding: 0 or one of its failures, kAudioFileError with the
// file's cause in *cause. Each reads the source at most three times (a head,
// what a jump skips to, a tail) and never more than a bounded window at once.
using AudioReader = Result (*)(ByteSource& source, AudioFileInfo* info, int* cause);

Result ReadFlac(ByteSource& source, AudioFileInfo* info, int* cause);
Result ReadOgg(ByteSource& source, AudioFileInfo* info, int* cause);
Result ReadMp4(ByteSource& source, AudioFileInfo* info, int* cause);

// The reader for a file's extension without its dot ("flac", "ogg", "oga",
// "opus", "m4a", "mp4", in any letter case); null for every other.
AudioReader AudioReaderFor(std::string_view extension);

// Those extensions, for the walks that look for such files.
constexpr const char* kAudioFileExtensions[] = {"FLAC", "OGG", "OGA", "OPUS", "M4A", "MP4"};

// The name of the container a file's extension says it is ("FLAC", "Ogg",
// "MP4"), for the message about a file its reader refused; null for an
// extension no reader of these takes.
const char* ContainerName(std::string_view extension);

// The texts, track and genre code and the stream-facts block of an item from
// what a reader found; the texts go through code page 932 with its fallback
// for characters it lacks. The other fields stay as they are.
void FillMediaItem(const AudioFileInfo& info, CMediaItem* item);

// The name of an item's format, for the format column: "MP3", "APE",
// "FLAC", "Vorbis", "Opus", "AAC" or "ALAC".
const char* FormatName(const MediaItemRecord& record);

// A Vorbis comment (vendor, count, "KEY=value" fields, each behind its
// little-endian length) into texts: TITLE, ARTIST, ALBUM, DATE, COMMENT or
// else DESCRIPTION, GENRE, TRACKNUMBER; keys in any case, the first value of
// a key. A cut comment gives the fields it holds whole.
void ParseVorbisComment(const std::uint8_t* bytes, std::size_t length, AudioTexts* texts);

// The leading decimal number of a text ("3/12" gives 3), 0 without one.
std::int32_t LeadingNumber(std::string_view text);

// The file's average where the stream states no bit rate.
std::uint32_t AverageBitRate(std::uint64_t bytes, std::uint64_t milliseconds);

// The bytes of a source seen through one window at a time, so that a reader
// knows what it costs: a request the window holds costs nothing, any other
// fetches a new window from its offset (one read of a file). A pointer it
// gives stays valid until the next request that misses.
class SourceWindow {
 public:
  explicit SourceWindow(ByteSource& source) : source_(source) {}

  // Exactly length bytes at offset, or null when the source ends before
  // them or on a file error (*cause is set then, 0 for the end). A miss
  // fetches at least span bytes.
  const std::uint8_t* Get(std::uint64_t offset, std::size_t length, std::size_t span, int* cause);

  // Whether the window holds those bytes, so that asking costs nothing.
  bool Holds(std::uint64_t offset, std::size_t length) const {
    return bytes_ && offset >= start_ && offset - start_ <= length_ && length <= length_ - (offset - start_);
  }

  std::uint64_t size() const { return source_.size(); }
  int fetches() const { return fetches_; }

 private:
  ByteSource& source_;
  const std::uint8_t* bytes_ = nullptr;
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
  int fetches_ = 0;
};

}  // namespace readers
