#pragma once

#include <cstdint>
#include <string>

// Small audio files built byte by byte for the reader tests.
namespace audio {

inline std::string SyncSafe(std::uint32_t n) {
  return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F), static_cast<char>((n >> 7) & 0x7F),
          static_cast<char>(n & 0x7F)};
}

inline std::string BigEndian(std::uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

inline std::string LittleEndian(std::uint32_t n) {
  return {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
}

// One frame: id, size (big-endian for version 3, 7-bit bytes for 4), status
// flags 0, the format flags, the value.
inline std::string Frame(const std::string& id, const std::string& value, int version = 3, int formatFlags = 0) {
  const auto size = static_cast<std::uint32_t>(value.size());
  return id + (version == 4 ? SyncSafe(size) : BigEndian(size)) + '\0' + static_cast<char>(formatFlags) + value;
}

// A text frame value in encoding 0.
inline std::string Text(const std::string& text) { return '\0' + text; }

// A tag of the given version around frames, with padding zero bytes.
inline std::string Tag(const std::string& frames, int major = 3, int revision = 0, std::size_t padding = 16,
                       int flags = 0) {
  return std::string("ID3") + static_cast<char>(major) + static_cast<char>(revision) + static_cast<char>(flags) +
         SyncSafe(static_cast<std::uint32_t>(frames.size() + padding)) + frames + std::string(padding, '\0');
}

// An MPEG-1 Layer III frame header (128 kbit/s, 44.1 kHz, joint stereo,
// no CRC) followed by zero bytes up to the frame's 417 bytes.
inline std::string Mpeg1Frame(unsigned char h1 = 0xFB, unsigned char h2 = 0x90, unsigned char h3 = 0x40,
                              std::size_t length = 417) {
  std::string frame = {'\xFF', static_cast<char>(h1), static_cast<char>(h2), static_cast<char>(h3)};
  frame.resize(length, '\0');
  return frame;
}

// A 128-byte ID3v1 tag; fields are padded with zeros.
inline std::string Id3v1(const std::string& title, const std::string& artist, const std::string& album,
                         const std::string& year, const std::string& comment, int genre) {
  auto field = [](std::string s, std::size_t n) {
    s.resize(n, '\0');
    return s;
  };
  return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment, 30) +
         static_cast<char>(genre);
}

// A RIFF RMP3 file: audio data, a pad byte when the size is odd, a LIST.
inline std::string Riff(const std::string& audio, const std::string& info, bool pad = true) {
  std::string data = "data" + LittleEndian(static_cast<std::uint32_t>(audio.size())) + audio;
  if (pad && audio.size() % 2) data += '\0';
  const std::string list = "LIST" + LittleEndian(static_cast<std::uint32_t>(info.size())) + info;
  const std::string body = "RMP3" + data + list;
  return "RIFF" + LittleEndian(static_cast<std::uint32_t>(body.size())) + body;
}

inline std::string SubChunk(const std::string& id, const std::string& value) {
  return id + LittleEndian(static_cast<std::uint32_t>(value.size())) + value;
}

}  // namespace audio
