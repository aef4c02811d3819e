#include "ItemJson.h"

#include <cstdio>
#include <string>

#include "Host.h"
#include "base/TextField.h"
#include "platform/CodePage.h"

Json FieldJson(const char* field, std::size_t size) {
  return Json::String(platform::Cp932ToUtf8(FieldText(field, size)));
}

void AddPath(Json* object, std::string_view key, const std::string& programPath) {
  object->Add(key, Json::String(platform::Cp932ToUtf8(programPath)));
  const std::string host = programPath.empty() ? std::string() : HostPathOf(programPath);
  object->Add("host_" + std::string(key), host.empty() ? Json::Null() : Json::String(host));
}

void AddItemPath(Json* object, const CMediaItem& item) {
  if (!item.HasWholeText(WholeField::kFullPath)) {
    AddPath(object, "path", std::string(FieldText(item.record.fullPath, sizeof item.record.fullPath)));
    return;
  }
  const std::string whole = item.WholeText(WholeField::kFullPath);
  object->Add("path", Json::String(whole));
  const std::string host = HostPathOfWhole(whole);
  object->Add("host_path", host.empty() ? Json::Null() : Json::String(host));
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
  object->Add("title", Json::String(item.WholeText(WholeField::kTitle)));
  object->Add("artist", Json::String(item.WholeText(WholeField::kArtist)));
  object->Add("album", Json::String(item.WholeText(WholeField::kAlbum)));
  object->Add("year", Json::String(item.WholeText(WholeField::kYear)));
  object->Add("comment", Json::String(item.WholeText(WholeField::kComment)));
  object->Add("genre", Json::String(item.WholeText(WholeField::kGenreName)));
  object->Add("track", Json::Number(r.trackNumber));
  object->Add("genre_code", Json::Number(r.genreCode));
  Json mpeg = Json::Object();
  mpeg.Add("flags", HexJson(s.flags));
  mpeg.Add("version", Json::Number(s.version));
  mpeg.Add("layer", Json::Number(s.layer));
  mpeg.Add("channel_mode", Json::Number(s.channelMode));
  mpeg.Add("bitrate", Json::Number(s.bitRate));
  mpeg.Add("sampling_rate", Json::Number(s.SamplingRateHz()));
  mpeg.Add("channels", Json::Number(s.channels));
  mpeg.Add("mode_ext", Json::Number(s.modeExtension));
  mpeg.Add("emphasis", Json::Number(s.emphasis));
  mpeg.Add("stream_length", Json::Number(s.streamLength));
  mpeg.Add("playing_time", Json::Number(s.playingTime));
  object->Add("mpeg", std::move(mpeg));
}

void AddItemNames(Json* object, const CMediaItem& item) {
  object->Add("file_name", Json::String(item.WholeText(WholeField::kFileName)));
  object->Add("folder_name", Json::String(item.WholeText(WholeField::kFolderName)));
}
