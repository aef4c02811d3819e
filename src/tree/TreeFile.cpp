/*
 * Converts between the placement file and a vector of records. Reading checks the count against
 * the file's length, keeps whole records and closes their texts with a zero. Writing builds all
 * the bytes in memory first and hands them over in one call that replaces the file.
 */
#include "tree/TreeFile.h"

#include <cstring>

#include "platform/File.h"
#include "platform/ReplacingFile.h"

namespace {

std::int32_t ReadInt32(const unsigned char* bytes) {
  // Widened to unsigned before shifting, as a top byte of 0x80 or more would reach the sign bit of
  // an int. The bytes 2C 01 00 00 give 300.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[3]) << 24));
}

}  // namespace

int ReadTreeFile(const char* path, std::vector<TreePlacement>* records) {
  platform::File file;
  std::uint64_t length = 0, time = 0;
  int cause = file.OpenForRead(path, &length, &time);
  if (cause != platform::kFileOk) return cause;
  unsigned char countBytes[kTreeFileCountSize];
  std::size_t done = 0;
  cause = file.Read(countBytes, sizeof countBytes, &done);
  if (cause != platform::kFileOk) return cause;
  // An empty or cut-off file counts as one without records, not as an error.
  if (done < sizeof countBytes) return platform::kFileOk;
  const std::int32_t count = ReadInt32(countBytes);
  if (count <= 0) return platform::kFileOk;
  // A file of 700 bytes has room for (700 - 4) / 296 = 2 records; a stored count of 5 is then
  // lowered to 2, which also bounds the allocation.
  const std::uint64_t room = (length - kTreeFileCountSize) / sizeof(TreePlacement);
  const std::size_t wanted = static_cast<std::size_t>(room < static_cast<std::uint64_t>(count) ? room : count);
  std::vector<TreePlacement> read(wanted);
  cause = file.Read(read.data(), wanted * sizeof(TreePlacement), &done);
  // Runs after a failed read too: 600 bytes read leave two whole records, and the partial third is
  // dropped.
  read.resize(done / sizeof(TreePlacement));
  for (TreePlacement& record : read) {
    // Every text ends inside its field, whatever the file held.
    record.label[TreePlacement::kLabelSize - 1] = '\0';
    record.parentLabel[TreePlacement::kLabelSize - 1] = '\0';
  }
  records->insert(records->end(), read.begin(), read.end());
  return cause;
}

std::string TreeFileBytes(const std::vector<TreePlacement>& records) {
  std::string bytes(kTreeFileCountSize + records.size() * sizeof(TreePlacement), '\0');
  const auto count = static_cast<std::uint32_t>(records.size());
  for (std::size_t i = 0; i < kTreeFileCountSize; ++i) bytes[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  // The data pointer of an empty vector may be null, which memcpy must not be given.
  if (!records.empty()) std::memcpy(&bytes[kTreeFileCountSize], records.data(), records.size() * sizeof(TreePlacement));
  return bytes;
}

int WriteTreeFile(const char* path, const std::vector<TreePlacement>& records) {
  const std::string bytes = TreeFileBytes(records);
  return platform::ReplaceFileContents(path, bytes.data(), bytes.size());
}
