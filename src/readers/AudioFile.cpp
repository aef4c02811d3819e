/*
 * Holds what the audio readers share: the choice of reader by extension, a window over the source
 * that counts its fetches, the Vorbis comment parser, and the step from a reader's findings to an
 * item record. A reader such as the FLAC one pulls bytes through the window and fills an
 * AudioFileInfo, keeping texts in UTF-8 and numbers at full width. FillMediaItem then narrows both
 * to the record's fields. Lengths read from a comment are checked against the bytes left before
 * they are used.
 */
#include "readers/AudioFile.h"

#include <algorithm>

#include "base/PathTools.h"
#include "readers/ByteOrder.h"
#include "readers/TagText.h"

namespace readers {

namespace {

// Whether a field's key (up to its '=') is name, ASCII letters in any case.
bool KeyIs(std::string_view key, const char* name) {
  // Only the key is folded to upper case, so name must be given in capitals.
  std::size_t i = 0;
  for (; i < key.size() && name[i]; ++i) {
    char c = key[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != name[i]) return false;
  }
  // Both must end together; otherwise "TIT" or "TITLES" would pass for "TITLE".
  return i == key.size() && name[i] == '\0';
}

// The code page 932 form into the field, and the whole text where it differs.
void CopyField(CMediaItem* item, char* field, const std::string& text) {
  // An empty text writes nothing, and the field keeps what the item came with.
  if (!text.empty())
    CopyUtf8Text(item, field, MediaItemRecord::kTextSize, reinterpret_cast<const std::uint8_t*>(text.data()),
                 text.size());
}

}  // namespace

const std::uint8_t* SourceWindow::Get(std::uint64_t offset, std::size_t length, std::size_t span, int* cause) {
  // Null means failure, so a request for zero bytes needs some other address to return.
  static const std::uint8_t kNothing = 0;
  *cause = 0;
  // Comparing with what remains avoids the sum offset + length, which could wrap. The cause stays
  // 0, which tells the caller the source ended.
  if (offset > source_.size() || length > source_.size() - offset) return nullptr;
  if (length == 0) return &kNothing;
  if (Holds(offset, length)) return bytes_ + (offset - start_);
  // Reads ahead to span but not past the end: 4 bytes with a span of 4096, asked for 1000 bytes
  // before the end, fetch 1000.
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(std::max(length, span), source_.size() - offset));
  const std::uint8_t* bytes = nullptr;
  std::size_t got = 0;
  ++fetches_;
  // Fetch ends the life of the earlier bytes, so the old window is dropped first; after a failure
  // Holds then answers false.
  bytes_ = nullptr;
  if ((*cause = source_.Fetch(offset, want, &bytes, &got))) return nullptr;
  bytes_ = bytes;
  start_ = offset;
  length_ = got;
  return got >= length ? bytes : nullptr;
}

// A new extension belongs both here and in kAudioFileExtensions; ContainerName follows from the
// reader chosen here.
AudioReader AudioReaderFor(std::string_view extension) {
  if (ExtensionIs(extension, "FLAC")) return ReadFlac;
  if (ExtensionIs(extension, "OGG") || ExtensionIs(extension, "OGA") || ExtensionIs(extension, "OPUS")) return ReadOgg;
  if (ExtensionIs(extension, "M4A") || ExtensionIs(extension, "MP4")) return ReadMp4;
  return nullptr;
}

const char* ContainerName(std::string_view extension) {
  const AudioReader reader = AudioReaderFor(extension);
  return reader == ReadFlac ? "FLAC" : reader == ReadOgg ? "Ogg" : reader == ReadMp4 ? "MP4" : nullptr;
}

std::int32_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::int64_t value = 0;
  // Once value reaches the 32-bit limit, further digits are skipped, not added, so the 64-bit
  // value can't overflow before the clamp below.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, 0x7FFFFFFF));
}

std::uint32_t AverageBitRate(std::uint64_t bytes, std::uint64_t milliseconds) {
  if (milliseconds == 0) return 0;
  // bytes * 8000 / ms without overflow for any file a volume holds.
  const std::uint64_t perMs = bytes / milliseconds, rest = bytes % milliseconds;
  // 1,000,000 bytes over 60,000 ms: 16 per ms gives 128000, the remaining 40,000 give 5333,
  // together 133333 bit/s.
  const std::uint64_t rate = perMs * 8000 + rest * 8000 / milliseconds;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(rate, 0xFFFFFFFFu));
}

void ParseVorbisComment(const std::uint8_t* bytes, std::size_t length, AudioTexts* texts) {
  if (length < 4) return;
  // Steps over the vendor text. A vendor length larger than the block is cut to length, which puts
  // at past the end, and the next check returns.
  std::size_t at = 4 + static_cast<std::size_t>(std::min<std::uint64_t>(LittleEndian32(bytes), length));
  if (at > length || length - at < 4) return;
  const std::uint32_t count = LittleEndian32(bytes + at);
  at += 4;
  std::string description;
  // Each field takes at least its four length bytes, so the walk ends with the bytes.
  for (std::uint32_t i = 0; i < count && length - at >= 4; ++i) {
    const std::uint32_t size = LittleEndian32(bytes + at);
    at += 4;
    // A field that claims more bytes than are left ends the walk; those already taken stay.
    if (size > length - at) break;
    const std::string_view field(reinterpret_cast<const char*>(bytes + at), size);
    at += size;
    const std::size_t equals = field.find('=');
    // Skipping empty values too lets a later field with the same key still supply the text.
    if (equals == std::string_view::npos || equals + 1 == field.size()) continue;
    const std::string_view key = field.substr(0, equals), value = field.substr(equals + 1);
    std::string* text = nullptr;
    if (KeyIs(key, "TITLE"))
      text = &texts->title;
    else if (KeyIs(key, "ARTIST"))
      text = &texts->artist;
    else if (KeyIs(key, "ALBUM"))
      text = &texts->album;
    else if (KeyIs(key, "DATE"))
      text = &texts->date;
    else if (KeyIs(key, "COMMENT"))
      text = &texts->comment;
    else if (KeyIs(key, "DESCRIPTION"))
      text = &description;
    else if (KeyIs(key, "GENRE"))
      text = &texts->genre;
    if (text) {
      if (text->empty()) text->assign(value);
    } else if (KeyIs(key, "TRACKNUMBER") && texts->trackNumber == -1) {
      // A number of 0, or none at all, leaves -1 in place, so a later TRACKNUMBER can still set
      // it.
      const std::int32_t number = LeadingNumber(value);
      if (number > 0) texts->trackNumber = number;
    }
  }
  // DESCRIPTION was kept apart until now so that a COMMENT wins wherever it stands in the list.
  if (texts->comment.empty()) texts->comment = std::move(description);
}

void FillMediaItem(const AudioFileInfo& info, CMediaItem* item) {
  MediaItemRecord& r = item->record;
  const AudioTexts& t = info.texts;
  CopyField(item, r.title, t.title);
  CopyField(item, r.artist, t.artist);
  CopyField(item, r.album, t.album);
  CopyField(item, r.year, t.date);
  CopyField(item, r.comment, t.comment);
  CopyField(item, r.genreName, t.genre);
  r.trackNumber = t.trackNumber;
  r.genreCode = t.genreCode;
  item->TrimTextFields();
  item->ClearTextTails();

  const AudioStream& s = info.stream;
  StreamFacts& f = r.streamFacts;
  // Clears the whole block first, so no fact from an earlier fill survives in a member not set
  // below.
  f = StreamFacts{};
  f.coding = s.coding;
  f.channelMode = s.channels == 1 ? 3 : 0;
  // Rounds to the nearest thousand: 127600 bit/s is stored as 128, 127400 as 127.
  f.bitRate = static_cast<std::uint16_t>(std::min<std::uint32_t>((s.bitRate + 500) / 1000, 0xFFFF));
  // A rate too big for 16 bits, such as 96000, is stored as 0 here; fullSamplingRate below keeps
  // it.
  f.samplingRate = static_cast<std::uint16_t>(s.samplingRate <= 0xFFFF ? s.samplingRate : 0);
  f.channels = static_cast<std::uint8_t>(std::min<std::uint32_t>(s.channels, 0xFF));
  f.bitsPerSample = static_cast<std::uint8_t>(std::min<std::uint32_t>(s.bitsPerSample, 0xFF));
  f.fullSamplingRate = s.samplingRate;
  f.streamLength = static_cast<std::uint32_t>(std::min<std::uint64_t>(s.audioBytes, 0xFFFFFFFFu));
  f.playingTime = static_cast<std::uint16_t>(s.milliseconds / 1000);  // wraps as an MPEG file's does
}

const char* FormatName(const MediaItemRecord& record) {
  // The flag is tested before the coding, so an APE item gets its name whatever its coding value
  // says.
  if (record.flags & ItemFlag::kApe) return "APE";
  switch (record.streamFacts.coding) {
    case StreamFacts::kCodingMpeg: return "MP3";
    case StreamFacts::kCodingFlac: return "FLAC";
    case StreamFacts::kCodingVorbis: return "Vorbis";
    case StreamFacts::kCodingOpus: return "Opus";
    case StreamFacts::kCodingAac: return "AAC";
    case StreamFacts::kCodingAlac: return "ALAC";
    default: return "?";
  }
}

}  // namespace readers
