#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AudioBytes.h"
#include "support/AudioFixtures.h"

// A small library of names and tag texts in many scripts, made under a host
// folder by the host's own names (UTF-8 on posix; the wide file calls on
// Windows, through std::filesystem).
namespace wholenames {

// ID3v2.4 text frame in UTF-8 (encoding 3).
inline std::string Utf8Frame(const std::string& id, const std::string& text) {
  return audio::Frame(id, '\x03' + text, 4);
}

// ID3v2.3 text frame in UTF-16 with its byte-order mark (encoding 1).
inline std::string Utf16Frame(const std::string& id, const std::u16string& text) {
  std::string value = "\x01\xFF\xFE";
  for (const char16_t c : text) {
    value.push_back(static_cast<char>(c & 0xFF));
    value.push_back(static_cast<char>(c >> 8));
  }
  return audio::Frame(id, value, 3);
}

struct Song {
  std::string file;    // host name below the library, '/' between folders (UTF-8)
  std::string title;   // UTF-8
  std::string artist;  // UTF-8
  bool utf16 = false;  // the tag in ID3v2.3 UTF-16, else ID3v2.4 UTF-8
};

// The folder of seven songs a new user tried first.
inline std::vector<Song> SevenSongs() {
  return {
      {u8"Björk - Jóga.mp3", u8"Jóga", u8"Björk", false},
      {u8"Sigur Rós - Hoppípolla.mp3", u8"Hoppípolla", u8"Sigur Rós", true},
      {u8"Motörhead - Ace of Spades.mp3", u8"Ace of Spades", u8"Motörhead", false},
      {u8"Beyoncé - Halo.mp3", u8"Halo", u8"Beyoncé", true},
      {u8"Café del Mar - Sunset.mp3", u8"Café del Mar", u8"Various", false},
      {u8"아이유 - 좋은 날.mp3", u8"좋은 날", u8"아이유", true},
      {u8"宇多田ヒカル - 光.mp3", u8"光", u8"宇多田ヒカル", false},
  };
}

// More scripts, in folders of such names: Greek with accents, Ukrainian,
// Chinese outside JIS, an emoji, a decomposed accent.
inline std::vector<Song> MoreScripts() {
  return {
      {u8"Ελληνικά/Μίκης - Ζορμπάς.mp3", u8"Ζορμπάς", u8"Μίκης", false},
      {u8"Україна/Їжак.mp3", u8"Їжак", u8"Гурт", true},
      {u8"华语/邓丽君 - 月亮代表我的心.mp3", u8"月亮代表我的心", u8"邓丽君", false},
      {u8"😀 fun/smile 🎵.mp3", u8"smile 🎵", u8"😀", true},
      {u8"Cafe\u0301/Ame\u0301lie.mp3", u8"Ame\u0301lie", u8"Yann", false},
  };
}

inline std::u16string Utf16Of(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

inline std::string SongBytes(const Song& song) {
  const std::string frames = song.utf16
                                 ? Utf16Frame("TIT2", Utf16Of(song.title)) + Utf16Frame("TPE1", Utf16Of(song.artist))
                                 : Utf8Frame("TIT2", song.title) + Utf8Frame("TPE1", song.artist);
  return audio::Tag(frames, song.utf16 ? 3 : 4) + Mp3File("", "");
}

inline void Write(const std::string& hostFolder, const std::vector<Song>& songs) {
  for (const Song& song : songs) {
    const std::filesystem::path path = std::filesystem::u8path(hostFolder) / std::filesystem::u8path(song.file);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = SongBytes(song);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace wholenames
