// Reference list files (*.rt) are outside bytes: any file must load to one of
// LoadFile's answers without a crash, add entries only when it loads, and a
// table that loads must save and load again to the same entries.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/results/RefFileResults.h"
#include "platform/UserMessages.h"
#include "references/RefTable.h"

namespace {

class Silent : public platform::IUserMessages {
 public:
  platform::MessageAnswer Show(platform::MessageKind, const std::string&, const std::string&) override {
    return platform::MessageAnswer::kOk;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Silent silent;
  platform::SetUserMessages(&silent);
  static const std::string host = "/tmp/velmo-ref-fuzz-" + std::to_string(getpid());
  static const std::string path = "C:" + host + ".rt";
  static const std::string again = "C:" + host + "-again.rt";
  std::FILE* out = std::fopen((host + ".rt").c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  CRefTable table;
  table.AddTail(ItemRef());
  const Result result = table.LoadFile(path.c_str());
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
  if (table.SaveFile(again.c_str()) != kResultOk) __builtin_trap();
  CRefTable copy;
  if (copy.LoadFile(again.c_str()) != kResultOk || copy.GetCount() != table.GetCount()) __builtin_trap();
  for (std::size_t i = 0; i < copy.GetCount(); ++i)
    if (copy[i].itemId != table[i].itemId || copy[i].listId != table[i].listId || copy[i].selected != table[i].selected)
      __builtin_trap();
  return 0;
}
