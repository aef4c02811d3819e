#include "ListJson.h"

#include <cstdio>

#include "ItemJson.h"
#include "base/TextField.h"
#include "readers/AudioFile.h"

std::string GuidText(const platform::Guid& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.data1),
                g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                g.data4[7]);
  return text;
}

Json GuidJson(const platform::Guid& guid) { return Json::String(GuidText(guid)); }

Json ResultJson(std::int32_t result) { return HexJson(static_cast<std::uint32_t>(result)); }

Json VolumeJson(const VolumeRecord& v) {
  Json out = Json::Object();
  out.Add("label", FieldJson(v.label, sizeof v.label))
      .Add("serial", HexJson(v.serial))
      .Add("drive_type", Json::Number(v.driveType))
      .Add("file_system", FieldJson(v.fileSystem, sizeof v.fileSystem))
      .Add("total_bytes", Json::Number(static_cast<std::int64_t>(v.totalBytes)))
      .Add("free_bytes", Json::Number(static_cast<std::int64_t>(v.freeBytes)));
  return out;
}

Json ListHeaderJson(const MediaListHeader& h) {
  char version[16];
  std::snprintf(version, sizeof version, "%d.%03d", static_cast<int>(h.version >> 16),
                static_cast<int>(h.version & 0xFF));
  Json out = Json::Object();
  out.Add("title", FieldJson(h.title, sizeof h.title))
      .Add("comment", FieldJson(h.comment, sizeof h.comment))
      .Add("save_path", FieldJson(h.savePath, sizeof h.savePath))
      .Add("search_folder", FieldJson(h.searchFolder, sizeof h.searchFolder))
      .Add("flags", HexJson(h.listFlags))
      .Add("version", Json::String(version))
      .Add("item_count", Json::Number(h.itemCount))
      .Add("list_id", GuidJson(h.listId))
      .Add("volume", VolumeJson(h.volume));
  return out;
}

Json StoredItemJson(const CMediaItem& item) {
  const MediaItemRecord& r = item.record;
  Json out = Json::Object();
  AddItemPath(&out, item);
  AddItemTags(&out, item);
  out.Add("format", Json::String(readers::FormatName(item.record)));
  AddItemNames(&out, item);
  out.Add("item_id", GuidJson(r.itemId))
      .Add("list_id", GuidJson(r.listId))
      .Add("play_count", Json::Number(r.playCount))
      .Add("last_played", Json::Number(r.lastPlayed))
      .Add("last_write", Json::Number(static_cast<std::int64_t>(r.lastWriteTime.Value())))
      .Add("volume_label", FieldJson(r.volume.label, sizeof r.volume.label))
      .Add("volume_serial", HexJson(r.volume.serial));
  return out;
}

Json FoundItemJson(const MediaListHeader& header, const CMediaItem& item) {
  Json line = Json::Object();
  line.Add("list", FieldJson(header.title, sizeof header.title));
  AddItemPath(&line, item);
  AddItemTags(&line, item);
  line.Add("format", Json::String(readers::FormatName(item.record)));
  AddItemNames(&line, item);
  return line;
}
