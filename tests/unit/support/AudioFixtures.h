#pragma once

#include <cstring>
#include <string>

// Small audio files for the jobs: a few MPEG-1 Layer III frames (128 kbit/s,
// 44.1 kHz, 417 bytes each) and an ID3v1.1 tag with the given texts.
inline std::string Mp3File(const std::string& title, const std::string& artist = "", const std::string& album = "",
                           int track = 1, int genre = 13) {
  std::string bytes;
  for (int frame = 0; frame < 4; ++frame) {
    std::string data(417, '\0');
    data[0] = '\xFF';
    data[1] = '\xFB';
    data[2] = '\x90';
    data[3] = '\x00';
    bytes += data;
  }
  char tag[128] = {};
  std::memcpy(tag, "TAG", 3);
  std::memcpy(tag + 3, title.data(), title.size() < 30 ? title.size() : 30);
  std::memcpy(tag + 33, artist.data(), artist.size() < 30 ? artist.size() : 30);
  std::memcpy(tag + 63, album.data(), album.size() < 30 ? album.size() : 30);
  std::memcpy(tag + 93, "2001", 4);
  tag[125] = 0;
  tag[126] = static_cast<char>(track);
  tag[127] = static_cast<char>(genre);
  return bytes + std::string(tag, sizeof tag);
}
