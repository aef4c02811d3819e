/*
 * Turns a settings record into the JSON object that RunSettings prints under "settings". Small
 * templates convert the text fields and arrays, taking each length from the array's type, and
 * SettingsToJson puts their results under fixed key names. The record is only read, and nothing is
 * kept between calls.
 */
#include "SettingsJson.h"

#include "base/TextField.h"
#include "platform/CodePage.h"

namespace {

// N is deduced from the array, so FieldText gets the field's full size. A char pointer does not
// compile here, which keeps a wrong length out.
template <std::size_t N>
Json Text(const char (&field)[N]) {
  return Json::String(platform::Cp932ToUtf8(FieldText(field, N)));
}

template <typename T, std::size_t N>
Json Numbers(const T (&values)[N]) {
  Json array = Json::Array();
  for (const T& value : values) array.Push(Json::Number(value));
  return array;
}

// The array has N entries whatever the record's history counts hold; those counts go out under
// keys of their own.
template <std::size_t N, std::size_t M>
Json Texts(const char (&slots)[N][M]) {
  Json array = Json::Array();
  for (const auto& slot : slots) array.Push(Text(slot));
  return array;
}

// Does not stop at ColumnType::kEnd. A layout SetColumns made from "title,format:60" gives widths
// 100 and 60, then 100 with the kEnd type, then zeros up to N entries.
template <std::size_t N>
Json Columns(const ColumnEntry (&columns)[N]) {
  Json array = Json::Array();
  for (const ColumnEntry& column : columns)
    array.Push(Json::Object().Add("width", Json::Number(column.width)).Add("type", Json::Number(column.type)));
  return array;
}

}  // namespace

// Codes and flag words go out as the stored numbers, not as the words settings set takes: an
// initialSort of artist is 1 here, and the player kind is part of playerWord. otherFormats is
// decoded to a bool through ScansOtherFormats. The keys are the output format, so renaming a
// member must not rename its key.
Json SettingsToJson(const SystemDataRecord& r) {
  Json json = Json::Object();
  json.Add("magic", Text(r.magic))
      .Add("version", Json::Number(r.version))
      .Add("recordSize", Json::Number(r.recordSize))
      .Add("tempFolder", Text(r.tempFolder))
      .Add("reserved272", Json::Number(r.reserved1))
      .Add("lastCreationFolder", Text(r.lastCreationFolder))
      .Add("optionFlags", Json::Number(r.optionFlags))
      .Add("scanWord", Json::Number(r.scanWord))
      .Add("otherFormats", Json::Bool(ScansOtherFormats(r)))
      .Add("mainWindow", Json::Object()
                             .Add("left", Json::Number(r.mainWindow.left))
                             .Add("top", Json::Number(r.mainWindow.top))
                             .Add("right", Json::Number(r.mainWindow.right))
                             .Add("bottom", Json::Number(r.mainWindow.bottom)))
      .Add("treeColumnWidth", Json::Number(r.treeColumnWidth))
      .Add("listRowHeight", Json::Number(r.listRowHeight))
      .Add("mediaListColumns", Columns(r.mediaListColumns))
      .Add("playListColumns", Columns(r.playListColumns))
      .Add("initialSort", Json::Number(r.initialSort))
      .Add("csvFields", Numbers(r.csvFields))
      .Add("playerWord", Json::Number(r.playerWord))
      .Add("winampPath", Text(r.winampPath))
      .Add("scmpxPath", Text(r.scmpxPath))
      .Add("reservedPath", Text(r.reservedPath))
      .Add("otherPlayerM3uPath", Text(r.otherPlayerM3uPath))
      .Add("otherPlayerFilePath", Text(r.otherPlayerFilePath))
      .Add("searchHistory", Texts(r.searchHistory))
      .Add("searchText", Text(r.searchText))
      .Add("searchField", Json::Number(r.searchField))
      .Add("searchHistoryCount", Json::Number(r.searchHistoryCount))
      .Add("playListFileHistory", Texts(r.playListFileHistory))
      // Only the first byte of this field is used: the selected index.
      .Add("playListFileSelection", Json::Number(static_cast<unsigned char>(r.playListFileSelection[0])))
      .Add("playListFileHistoryCount", Json::Number(r.playListFileHistoryCount))
      .Add("treeColors", Numbers(r.treeColors))
      .Add("listColors", Numbers(r.listColors))
      .Add("m3uSaveFolder", Text(r.m3uSaveFolder))
      .Add("playListSaveFolder", Text(r.playListSaveFolder))
      .Add("favouritesTimeCondition", Json::Number(r.favouritesTimeCondition))
      .Add("favouritesDays", Json::Number(r.favouritesDays))
      .Add("favouritesWeeks", Json::Number(r.favouritesWeeks))
      .Add("favouritesMonths", Json::Number(r.favouritesMonths))
      .Add("favouritesCount", Json::Number(r.favouritesCount));
  return json;
}
