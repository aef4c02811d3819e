/*
 * Edits a table of item references and moves it to and from a binary file. A saved file is a
 * 38-byte header (magic, tag, version, count) followed by fixed-size entries holding only the two
 * ids and the selected value. List and position are not stored, so loaded references must be
 * resolved from their ids before use. Failed file operations leave their cause in errorCause and
 * are reported; format mismatches only return their own result.
 */
#include "catalogue/RefTable.h"

#include <cstring>
#include <string>

#include "base/results/RefFileResults.h"
#include "catalogue/FileErrorReport.h"
#include "platform/File.h"
#include "platform/ReplacingFile.h"

namespace {

constexpr char kMagic[] = "Velmorandine_RefTableDatas";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;  // stored without its zero
constexpr char kTag[4] = {'R', 'E', 'F', 'T'};
static_assert(kMagicSize == 26, "");
static_assert(kMagicSize + sizeof kTag + 8 == CRefTable::kFileHeaderSize, "");

}  // namespace

// An index past the end appends.
void CRefTable::InsertBefore(std::size_t index, const ItemRef& ref) {
  if (index > entries_.size()) index = entries_.size();
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), ref);
}

void CRefTable::RemoveAt(std::size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Without the self check, RemoveAll would empty the source before Append reads it.
void CRefTable::Assign(const CRefTable& other) {
  if (&other == this) return;
  RemoveAll();
  Append(other);
}

// An empty table is written too, with count 0, which LoadFile answers with kRefFileEmpty.
Result CRefTable::SaveFile(const char* path) {
  std::string bytes;
  bytes.reserve(kFileHeaderSize + entries_.size() * kFileEntrySize);
  const std::uint32_t version = kFileVersion;
  const std::uint32_t count = static_cast<std::uint32_t>(entries_.size());
  bytes.append(kMagic, kMagicSize);
  bytes.append(kTag, sizeof kTag);
  bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
  bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
  for (const ItemRef& ref : entries_) {
    bytes.append(reinterpret_cast<const char*>(&ref.listId), sizeof ref.listId);
    bytes.append(reinterpret_cast<const char*>(&ref.itemId), sizeof ref.itemId);
    bytes.append(reinterpret_cast<const char*>(&ref.selected), sizeof ref.selected);
  }

  const int cause = platform::ReplaceFileContents(path, bytes.data(), bytes.size());
  if (cause == platform::kFileOk) return kResultOk;
  errorCause = cause;
  ReportFileError(path, cause);
  return kRefFileError;
}

// Loaded entries are added after those already in the table, and only once all their bytes are
// read, so a failed load leaves the entries unchanged.
Result CRefTable::LoadFile(const char* path) {
  platform::File file;
  std::uint64_t length = 0;
  int cause = file.Open(path, platform::File::kRead);
  if (cause == platform::kFileOk) cause = file.GetLength(&length);
  char header[kFileHeaderSize] = {};
  std::size_t done = 0;
  if (cause == platform::kFileOk) cause = file.Read(header, sizeof header, &done);
  if (cause != platform::kFileOk) {
    errorCause = cause;
    ReportFileError(path, cause);
    return kRefFileError;
  }
  // Each part is judged by the bytes that are there; a file that ends
  // before a part is complete fails with the end-of-file cause.
  int shortCause = platform::kFileOk;
  auto has = [&](std::size_t end) {
    if (done >= end) return true;
    shortCause = platform::kFileEndOfFile;
    return false;
  };
  // Only the bytes read are compared: a 10-byte file with a wrong start gives kRefFileBadMagic,
  // one with a right start the end-of-file cause.
  if (std::memcmp(header, kMagic, done < kMagicSize ? done : kMagicSize) != 0) return kRefFileBadMagic;
  if (has(kMagicSize)) {
    // With 28 bytes read, the two tag bytes present are checked before the file counts as short.
    const std::size_t tagBytes = done - kMagicSize < sizeof kTag ? done - kMagicSize : sizeof kTag;
    if (std::memcmp(header + kMagicSize, kTag, tagBytes) != 0) return kRefFileBadTag;
  }
  std::uint32_t version = 0, count = 0;
  if (has(kMagicSize + sizeof kTag + sizeof version)) {
    std::memcpy(&version, header + kMagicSize + sizeof kTag, sizeof version);
    if (version != kFileVersion) return kRefFileBadVersion;
  }
  // With the whole header read, the length subtraction cannot wrap, and the 64-bit product keeps a
  // large count from overflowing. Bytes beyond the counted entries are accepted.
  if (has(kFileHeaderSize)) {
    std::memcpy(&count, header + kMagicSize + sizeof kTag + sizeof version, sizeof count);
    if (count == 0) return kRefFileEmpty;
    // A count the file cannot hold fails before anything is allocated.
    if (static_cast<std::uint64_t>(count) * kFileEntrySize > length - kFileHeaderSize)
      shortCause = platform::kFileEndOfFile;
  }
  if (shortCause != platform::kFileOk) {
    errorCause = shortCause;
    ReportFileError(path, shortCause);
    return kRefFileError;
  }

  std::string bytes(static_cast<std::size_t>(count) * kFileEntrySize, '\0');
  if ((cause = file.ReadExact(&bytes[0], bytes.size()))) {
    errorCause = cause;
    ReportFileError(path, cause);
    return kRefFileError;
  }
  entries_.reserve(entries_.size() + count);
  // The offsets 0, 16 and 32 must match the order in which SaveFile appends the fields.
  for (std::size_t at = 0; at < bytes.size(); at += kFileEntrySize) {
    ItemRef ref;
    std::memcpy(&ref.listId, &bytes[at], sizeof ref.listId);
    std::memcpy(&ref.itemId, &bytes[at + 16], sizeof ref.itemId);
    std::memcpy(&ref.selected, &bytes[at + 32], sizeof ref.selected);
    entries_.push_back(ref);
  }
  return kResultOk;
}
