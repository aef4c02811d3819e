/*
 * Turns passed-over files into one checked block and back. Writer and reader handle the fields in
 * the same order, so a change to one loop needs the same change in the other and a new kVersion.
 */
#include "catalogue/PassedOver.h"

#include "base/CheckedBlock.h"

namespace {

constexpr char kMagic[4] = {'V', 'P', 'O', 'F'};
constexpr std::uint32_t kVersion = 1;

}  // namespace

std::string MakePassedOverAddition(const PassedOverFiles& files) {
  if (files.empty()) return {};
  BlockWriter body;
  body.Word(static_cast<std::uint32_t>(files.size()));
  for (const PassedOverFile& file : files) {
    body.Text(file.key);
    // Low half first: 0x0000000100000002 is stored as 2, then 1, and read back as (1 << 32) | 2.
    body.Word(static_cast<std::uint32_t>(file.lastWriteTime));
    body.Word(static_cast<std::uint32_t>(file.lastWriteTime >> 32));
    body.Word(static_cast<std::uint32_t>(file.result));
    // A negative cause keeps its bits: -1 is stored as 0xFFFFFFFF and cast back on reading.
    body.Word(static_cast<std::uint32_t>(file.cause));
    body.Byte(file.folder ? 1 : 0);
  }
  return MakeCheckedBlock(kMagic, kVersion, body.data);
}

bool ApplyPassedOverAddition(std::string_view bytes, PassedOverFiles* files) {
  files->clear();
  std::string_view body;
  if (!ReadCheckedBlock(FindCheckedBlock(bytes, kMagic), kMagic, kVersion, &body)) return false;
  BlockReader in{body};
  std::uint32_t count = 0;
  if (!in.Word(&count)) return false;
  // Filled apart from *files, so a failure midway leaves no partial list behind.
  PassedOverFiles read;
  // A count larger than the body holds ends at the first field that cannot be read.
  for (std::uint32_t i = 0; i < count; ++i) {
    PassedOverFile file;
    std::string_view key;
    std::uint32_t low = 0, high = 0, result = 0, cause = 0;
    std::uint8_t folder = 0;
    if (!in.Text(&key) || !in.Word(&low) || !in.Word(&high) || !in.Word(&result) || !in.Word(&cause) ||
        !in.Byte(&folder))
      return false;
    file.key = std::string(key);
    file.lastWriteTime = (static_cast<std::uint64_t>(high) << 32) | low;
    file.result = static_cast<Result>(result);
    file.cause = static_cast<std::int32_t>(cause);
    file.folder = folder != 0;
    read.push_back(std::move(file));
  }
  *files = std::move(read);
  return true;
}
