/*
 * Builds the JSON values that the commands print for items: paths, ids, times, stream facts and
 * the full item record. ItemRecordJson assembles the record from the smaller helpers, and both
 * time functions end in IsoTime after bringing their unit to seconds since 1970. Text from fixed
 * fields and program paths is converted from code page 932 to UTF-8 on the way, since Json holds
 * UTF-8 only. The order of the Add calls is the order of the keys in the output.
 */
#include "ItemJson.h"

#include <cstdio>
#include <string>

#include "Host.h"
#include "base/TextField.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "readers/AudioFile.h"

Json FieldJson(const char* field, std::size_t size) {
  return Json::String(platform::Cp932ToUtf8(FieldText(field, size)));
}

// The key "path" yields "path" and "host_path". An empty program path is not looked up: it gives
// an empty string under key and null under the host key.
void AddPath(Json* object, std::string_view key, const std::string& programPath) {
  object->Add(key, Json::String(platform::Cp932ToUtf8(programPath)));
  const std::string host = programPath.empty() ? std::string() : HostPathOf(programPath);
  object->Add("host_" + std::string(key), host.empty() ? Json::Null() : Json::String(host));
}

Json HexJson(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
  return Json::String(text);
}

std::string GuidText(const platform::Guid& g) {
  char text[40];
  // The text is 38 characters and its terminator, which fits the 40 bytes. The first two bytes of
  // data4 form the fourth group, the other six the last.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.data1),
                g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6],
                g.data4[7]);
  return text;
}

Json GuidJson(const platform::Guid& guid) { return Json::String(GuidText(guid)); }

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0001-01-01 to 1970-01-01, and to 10000-01-01, in the Gregorian
// calendar carried back.
constexpr std::int64_t kDaysTo1970 = 719162;
constexpr std::int64_t kDaysTo10000 = 3652059;

Json IsoTime(std::int64_t seconds) {
  std::int64_t days = seconds / kSecondsPerDay, rest = seconds % kSecondsPerDay;
  // Division rounds toward zero, so a moment before 1970 leaves a negative rest. For -1 second,
  // days 0 and rest -1 become day -1 and rest 86399, which prints as 1969-12-31T23:59:59Z.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  days += kDaysTo1970;
  // From here days counts from 0001-01-01 and is not negative, which the divisions below rely on;
  // the upper bound keeps the year at four digits.
  if (days < 0 || days >= kDaysTo10000) return Json::Null();
  // 400 years are 146097 days: three centuries of 36524 days, then one
  // that ends on a leap day. Four years are 1461 days, the last four of
  // those three centuries one less (their fourth year is not a leap year).
  std::int64_t year = 1 + 400 * (days / 146097);
  days %= 146097;
  // The cap matters on the last day of a 400-year cycle: day 146096 / 36524 is 4, though the cycle
  // has only centuries 0 to 3. Capped, 36524 days remain and the date stays December 31 of a year
  // such as 2000.
  const std::int64_t centuries = days / 36524 < 3 ? days / 36524 : 3;
  days -= centuries * 36524;
  year += 100 * centuries + 4 * (days / 1461);
  days %= 1461;
  // The same cap for a leap year's last day: day 1460 / 365 is 4, but it belongs to the fourth
  // year. For 1970-01-01 the steps give year 1601, then 1969 with 365 days left, then 1970 with
  // day 0.
  const std::int64_t years = days / 365 < 3 ? days / 365 : 3;
  days -= years * 365;
  year += years;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // days is now the zero-based day of the year and less than the year's length, so the loop ends
  // within the table. Day 59 of a leap year leaves 28 after January, which is February 29.
  int month = 0;
  while (days >= monthDays[month]) days -= monthDays[month++];
  char text[80];  // room for any int, as the compiler counts
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(year), month + 1,
                static_cast<int>(days) + 1, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return Json::String(text);
}

// A zero id becomes null here, while GuidJson writes it out as zeros.
Json IdJson(const platform::Guid& guid) { return guid.IsZero() ? Json::Null() : GuidJson(guid); }

// Its whole path where it keeps one, else its code page 932 path; with
// neither, the file as the user named it.
void AddItemPath(Json* object, const CMediaItem& item, const std::string& hostFile) {
  // hostFile is used only when the item has no path at all. An item with a path the host cannot
  // name keeps "path" and gets a null "host_path".
  std::string host;
  if (item.HasWholeText(WholeField::kFullPath)) {
    const std::string whole = item.WholeText(WholeField::kFullPath);
    object->Add("path", Json::String(whole));
    host = HostPathOfWhole(whole);
  } else if (const std::string path(FieldText(item.record.fullPath, sizeof item.record.fullPath)); !path.empty()) {
    object->Add("path", Json::String(platform::Cp932ToUtf8(path)));
    host = HostPathOf(path);
  } else {
    object->Add("path", Json::Null());
    host = hostFile;
  }
  object->Add("host_path", host.empty() ? Json::Null() : Json::String(host));
}

Json StreamJson(const StreamFacts& s) {
  Json mpeg = Json::Object();
  mpeg.Add("flags", HexJson(s.flags))
      .Add("version", Json::Number(s.version))
      .Add("layer", Json::Number(s.layer))
      .Add("channel_mode", Json::Number(s.channelMode))
      .Add("bitrate", Json::Number(s.bitRate))
      .Add("sampling_rate", Json::Number(s.SamplingRateHz()))
      .Add("channels", Json::Number(s.channels))
      .Add("mode_ext", Json::Number(s.modeExtension))
      .Add("emphasis", Json::Number(s.emphasis))
      .Add("stream_length", Json::Number(s.streamLength))
      .Add("playing_time", Json::Number(s.playingTime));
  return mpeg;
}

}  // namespace

// Zero is taken before the conversion, so the moment 1970-01-01T00:00:00Z itself also comes out as
// null.
Json UnixTimeJson(std::int64_t seconds) { return seconds == 0 ? Json::Null() : IsoTime(seconds); }

Json FileTimeJson(std::uint64_t fileTime) {
  if (fileTime == 0) return Json::Null();
  // Whole seconds from 1601, then from 1970.
  constexpr std::int64_t kUnitsPerSecond = 10000000;
  constexpr std::int64_t kSeconds1601To1970 = static_cast<std::int64_t>(platform::kFileTimeUnixEpoch) / kUnitsPerSecond;
  // The division is done unsigned, before the cast: even the largest 64-bit file time gives a
  // quotient that fits the signed type. A time before 1970 gives negative seconds, which IsoTime
  // handles.
  return IsoTime(static_cast<std::int64_t>(fileTime / kUnitsPerSecond) - kSeconds1601To1970);
}

Json ItemRecordJson(const CMediaItem& item, const ItemOrigin& origin) {
  const MediaItemRecord& r = item.record;
  const std::uint64_t lastWrite = r.lastWriteTime.Value();
  Json out = Json::Object();
  out.Add("kind", Json::String("item"));
  out.Add("list", origin.list ? Json::String(origin.list->WholeTitle()) : Json::Null());
  AddItemPath(&out, item, origin.hostFile);
  // The raw times stand beside the readable ones because the latter lose information: last_played
  // is null for zero and for years out of range, and last_write also drops fractions of a second.
  out.Add("flags", HexJson(r.flags))
      .Add("title", Json::String(item.WholeText(WholeField::kTitle)))
      .Add("artist", Json::String(item.WholeText(WholeField::kArtist)))
      .Add("album", Json::String(item.WholeText(WholeField::kAlbum)))
      .Add("year", Json::String(item.WholeText(WholeField::kYear)))
      .Add("comment", Json::String(item.WholeText(WholeField::kComment)))
      .Add("genre", Json::String(item.WholeText(WholeField::kGenreName)))
      .Add("track", Json::Number(r.trackNumber))
      .Add("genre_code", Json::Number(r.genreCode))
      .Add("mpeg", StreamJson(r.streamFacts))
      .Add("format", Json::String(readers::FormatName(r)))
      .Add("file_name", Json::String(item.WholeText(WholeField::kFileName)))
      .Add("folder_name", Json::String(item.WholeText(WholeField::kFolderName)))
      .Add("item_id", IdJson(r.itemId))
      .Add("list_id", IdJson(r.listId))
      .Add("play_count", Json::Number(r.playCount))
      .Add("last_played", UnixTimeJson(r.lastPlayed))
      .Add("last_played_raw", Json::Number(r.lastPlayed))
      .Add("last_write", FileTimeJson(lastWrite))
      // Windows reads no file time past the signed range either.
      .Add("last_write_raw", Json::Number(static_cast<std::int64_t>(lastWrite)))
      .Add("volume_label", FieldJson(r.volume.label, sizeof r.volume.label))
      .Add("volume_serial", HexJson(r.volume.serial))
      .Add("read", origin.read);
  return out;
}
