// Velmodex.ini is outside bytes: any file must load to one of the five
// answers, leave a record that saves and loads again, and never crash.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "app/SystemData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("settings", ".ini");
  if (!file.Write(data, size)) return 0;

  CSystemData settings;
  const int result = settings.Load(file.path.c_str());
  if (result != 0 && result != 1 && result != 2 && result != 3 && result != 5) __builtin_trap();
  if (settings.record.version != CSystemData::kVersion || settings.record.recordSize != CSystemData::kRecordSize)
    __builtin_trap();
  if (result == 0) {
    if (settings.Save(file.path.c_str()) != 0) __builtin_trap();
    CSystemData again;
    if (again.Load(file.path.c_str()) != 0) __builtin_trap();
    if (CSystemData::CompareSettings(settings.record, again.record) != 0) __builtin_trap();
  }
  return 0;
}
