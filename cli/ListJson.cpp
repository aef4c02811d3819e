/*
 * Puts a media list's header, its volume and result codes into JSON, using the field, hex and GUID
 * helpers of the item output so that both kinds of record write such values alike.
 */
#include "ListJson.h"

#include <cstdio>

#include "base/TextField.h"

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

Json ListHeaderJson(const CMediaItemList& list) {
  const MediaListHeader& h = list.header;
  char version[16];
  // The high 16 bits are the number before the point and the low byte the three digits after it:
  // 0x00010002 gives "1.002". Bits 8 to 15 do not appear.
  std::snprintf(version, sizeof version, "%d.%03d", static_cast<int>(h.version >> 16),
                static_cast<int>(h.version & 0xFF));
  Json out = Json::Object();
  // The list id goes through GuidJson, so a zero id is written as zeros, where an item record has
  // null.
  out.Add("title", Json::String(list.WholeTitle()))
      .Add("comment", Json::String(list.WholeComment()))
      .Add("save_path", FieldJson(h.savePath, sizeof h.savePath))
      .Add("search_folder", Json::String(list.WholeSearchFolder()))
      .Add("flags", HexJson(h.listFlags))
      .Add("version", Json::String(version))
      .Add("item_count", Json::Number(h.itemCount))
      .Add("list_id", GuidJson(h.listId))
      .Add("volume", VolumeJson(h.volume));
  return out;
}
