// Velmodex.ini is outside bytes: any file must load to one of the five
// answers, leave a record that saves and loads again with every value that
// indexes or counts in its range, and never crash.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "settings/SystemData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("settings", ".ini");
  if (!file.Write(data, size)) return 0;

  CSystemData settings;
  const int result = settings.Load(file.path.c_str());
  if (result != 0 && result != 1 && result != 2 && result != 3 && result != 5) __builtin_trap();
  if (settings.record.version != CSystemData::kVersion || settings.record.recordSize != CSystemData::kRecordSize)
    __builtin_trap();
  // What indexes or counts is in its range, whatever the file held.
  const SystemDataRecord& r = settings.record;
  const auto history = static_cast<std::int32_t>(SystemDataRecord::kHistorySize);
  if (r.searchHistoryCount < 0 || r.searchHistoryCount > history || r.playListFileHistoryCount < 0 ||
      r.playListFileHistoryCount > history || r.initialSort < 0 || r.initialSort > InitialSort::kLast ||
      (r.playerWord & PlayerWord::kKindMask) > PlayerWord::kKindLast)
    __builtin_trap();
  for (std::int32_t code : r.csvFields) {
    if (code < 0 || code > CsvField::kEnd) __builtin_trap();
  }
  for (const ColumnEntry* layout : {r.mediaListColumns, r.playListColumns}) {
    for (std::size_t i = 0; i < SystemDataRecord::kColumnCount && layout[i].type != ColumnType::kEnd; ++i) {
      if (layout[i].type < 1 || layout[i].type > ColumnType::kLast) __builtin_trap();
    }
  }
  if (result == 0) {
    if (settings.Save(file.path.c_str()) != 0) __builtin_trap();
    CSystemData again;
    if (again.Load(file.path.c_str()) != 0) __builtin_trap();
    if (CSystemData::CompareSettings(settings.record, again.record) != 0) __builtin_trap();
  }
  return 0;
}
