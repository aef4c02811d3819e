// Velmodex.ini is outside bytes: any file must load to one of the five
// answers, leave a record that saves and loads again, and never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/SystemData.h"
#include "platform/UserMessages.h"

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
  static const std::string host = "/tmp/velmo-settings-fuzz-" + std::to_string(getpid()) + ".ini";
  static const std::string path = "C:" + host;  // C: is the host's root
  std::FILE* out = std::fopen(host.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  CSystemData settings;
  const int result = settings.Load(path.c_str());
  if (result != 0 && result != 1 && result != 2 && result != 3 && result != 5) __builtin_trap();
  if (settings.record.version != CSystemData::kVersion || settings.record.recordSize != CSystemData::kRecordSize)
    __builtin_trap();
  if (result == 0) {
    if (settings.Save(path.c_str()) != 0) __builtin_trap();
    CSystemData again;
    if (again.Load(path.c_str()) != 0) __builtin_trap();
    if (CSystemData::CompareSettings(settings.record, again.record) != 0) __builtin_trap();
  }
  return 0;
}
