#include "ItemJson.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "base/TextField.h"
#include "platform/CodePage.h"

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The conversion marks a byte pair without a character as U+30FB, which is
// also the character 81 45 itself; only the latter is kept.
void AppendCharacter(std::string* out, std::string_view bytes) {
  const std::string utf8 = platform::Cp932ToUtf8(bytes);
  const bool isMiddleDot = bytes == std::string_view("\x81\x45", 2);
  if (utf8.empty() || (utf8 == "\xE3\x83\xBB" && !isMiddleDot)) {
    *out += kReplacement;
  } else {
    *out += utf8;
  }
}

}  // namespace

Json FieldJson(const char* field, std::size_t size) {
  const std::string_view text = FieldText(field, size);
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c >= 0xA1 && c <= 0xDF) {
      AppendCharacter(&out, text.substr(i, 1));
      ++i;
    } else if (platform::IsLeadByte(c) && i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      AppendCharacter(&out, text.substr(i, 2));
      i += 2;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return Json::String(out);
}

Json HexJson(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return Json::String(text);
}

void AddItemTags(Json* object, const CMediaItem& item) {
  const MediaItemRecord& r = item.record;
  const StreamFacts& s = r.streamFacts;
  object->Add("flags", HexJson(r.flags));
  object->Add("title", FieldJson(r.title, sizeof r.title));
  object->Add("artist", FieldJson(r.artist, sizeof r.artist));
  object->Add("album", FieldJson(r.album, sizeof r.album));
  object->Add("year", FieldJson(r.year, sizeof r.year));
  object->Add("comment", FieldJson(r.comment, sizeof r.comment));
  object->Add("genre", FieldJson(r.genreName, sizeof r.genreName));
  object->Add("track", Json::Number(r.trackNumber));
  object->Add("genre_code", Json::Number(r.genreCode));
  Json mpeg = Json::Object();
  mpeg.Add("flags", HexJson(s.flags));
  mpeg.Add("version", Json::Number(s.version));
  mpeg.Add("layer", Json::Number(s.layer));
  mpeg.Add("channel_mode", Json::Number(s.channelMode));
  mpeg.Add("bitrate", Json::Number(s.bitRate));
  mpeg.Add("sampling_rate", Json::Number(s.samplingRate));
  mpeg.Add("mode_ext", Json::Number(s.modeExtension));
  mpeg.Add("emphasis", Json::Number(s.emphasis));
  mpeg.Add("stream_length", Json::Number(s.streamLength));
  mpeg.Add("playing_time", Json::Number(s.playingTime));
  object->Add("mpeg", std::move(mpeg));
}

void AddItemNames(Json* object, const CMediaItem& item) {
  const MediaItemRecord& r = item.record;
  object->Add("file_name", FieldJson(r.fileName, sizeof r.fileName));
  object->Add("folder_name", FieldJson(r.folderName, sizeof r.folderName));
}
