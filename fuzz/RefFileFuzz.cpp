// Reference list files (*.rt) are outside bytes: any file must load to one of
// LoadFile's answers without a crash, add entries only when it loads, and a
// table that loads must save and load again to the same entries.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFile.h"
#include "base/results/RefFileResults.h"
#include "catalogue/RefTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("ref", ".rt");
  if (!file.Write(data, size)) return 0;

  CRefTable table;
  table.AddTail(ItemRef());
  const Result result = table.LoadFile(file.path.c_str());
  switch (result) {
    case kResultOk:
    case kRefFileError:
    case kRefFileEmpty:
    case kRefFileBadMagic:
    case kRefFileBadTag:
    case kRefFileBadVersion: break;
    default: __builtin_trap();
  }
  if (result != kResultOk) {
    if (table.GetCount() != 1) __builtin_trap();
    return 0;
  }
  if (table.GetCount() < 2 || (table.GetCount() - 1) * CRefTable::kFileEntrySize + 38 > size) __builtin_trap();
  table.RemoveAt(0);
  if (table.SaveFile(file.again.c_str()) != kResultOk) __builtin_trap();
  CRefTable copy;
  if (copy.LoadFile(file.again.c_str()) != kResultOk || copy.GetCount() != table.GetCount()) __builtin_trap();
  for (std::size_t i = 0; i < copy.GetCount(); ++i)
    if (copy[i].itemId != table[i].itemId || copy[i].listId != table[i].listId || copy[i].selected != table[i].selected)
      __builtin_trap();
  return 0;
}
