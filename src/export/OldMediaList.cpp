#include "export/OldMediaList.h"

#include <cstring>
#include <new>

#include "base/TextField.h"
#include "catalogue/FileErrorReport.h"
#include "platform/FileCause.h"

namespace {

const char* const kHeaderTexts[] = {
    "Borlacinth Cashfile header Ver3.00",
    "Borlacinth Cashfile header Ver3.50",
    "Borlacinth Cashfile header Ver3.55",
    "Borlacinth Cashfile header Ver3.63",
};
static_assert(sizeof "Borlacinth Cashfile header Ver3.00" - 1 == COldMediaList::kHeaderTextSize, "");

constexpr char kRecordMagic[4] = {'I', 'N', 'F', 'O'};

// Reads exactly size bytes, counting them off what the file has left.
bool ReadBytes(platform::File& file, std::uint64_t* remaining, void* out, std::size_t size) {
  if (size > *remaining || file.ReadExact(out, size) != platform::kFileOk) return false;
  *remaining -= size;
  return true;
}

// A counted text: L, then L bytes, the text being what comes before the
// first zero among them. L is checked against the file before anything is
// allocated for it.
bool ReadCountedText(platform::File& file, std::uint64_t* remaining, std::string* text) {
  std::uint32_t length = 0;
  if (!ReadBytes(file, remaining, &length, sizeof length) || length > *remaining) return false;
  std::string bytes(length, '\0');
  if (length > 0 && !ReadBytes(file, remaining, &bytes[0], length)) return false;
  bytes.resize(strnlen(bytes.data(), bytes.size()));
  text->swap(bytes);
  return true;
}

// A counted value: L bytes into a member of width bytes. A shorter L fills
// the low bytes; a longer one would not fit its member, and the record is
// refused rather than cut.
bool ReadCountedValue(platform::File& file, std::uint64_t* remaining, void* member, std::size_t width) {
  std::uint32_t length = 0;
  if (!ReadBytes(file, remaining, &length, sizeof length) || length > width) return false;
  std::memset(member, 0, width);
  return ReadBytes(file, remaining, member, length);
}

std::int32_t ResultOfCause(int cause) {
  switch (cause) {
    case platform::kFileNotFound: return COldMediaList::kNotFound;
    case platform::kFileBadPath: return COldMediaList::kBadPath;
    case platform::kFileAccessDenied: return COldMediaList::kAccessDenied;
    case platform::kFileSharingViolation: return COldMediaList::kSharingViolation;
    default: return COldMediaList::kFileError;
  }
}

}  // namespace

std::int32_t COldMediaRecord::Read(platform::File& file, std::uint64_t* remaining) {
  char magic[4];
  if (!ReadBytes(file, remaining, magic, sizeof magic)) return kFileError;
  if (std::memcmp(magic, kRecordMagic, sizeof magic) != 0) return kNoInfo;
  for (std::string& text : texts)
    if (!ReadCountedText(file, remaining, &text)) return kFileError;
  for (std::uint32_t& v : values)
    if (!ReadCountedValue(file, remaining, &v, sizeof v)) return kFileError;
  for (std::string& text : moreTexts)
    if (!ReadCountedText(file, remaining, &text)) return kFileError;
  if (!ReadCountedValue(file, remaining, &value, sizeof value)) return kFileError;
  if (!ReadCountedValue(file, remaining, &wideValue, sizeof wideValue)) return kFileError;
  for (auto& block : blocks)
    if (!ReadBytes(file, remaining, block, sizeof block)) return kFileError;
  return kOk;
}

std::int32_t COldMediaList::ReadFile(const char* path) {
  records.clear();
  header.clear();
  version = kNone;
  try {
    platform::File file;
    std::uint64_t remaining = 0;
    int cause = file.Open(path, platform::File::kRead);
    if (cause == platform::kFileOk) cause = file.GetLength(&remaining);
    char text[kHeaderTextSize];
    std::size_t done = 0;
    if (cause == platform::kFileOk) cause = file.Read(text, sizeof text, &done);
    if (cause != platform::kFileOk) {
      ReportFileError(path, cause);
      return ResultOfCause(cause);
    }
    remaining -= done;
    if (done < sizeof text) return kNotCacheFile;
    for (int v = kVer300; v <= kVer363; ++v)
      if (std::memcmp(text, kHeaderTexts[v], sizeof text) == 0) version = v;
    if (version == kNone) return kNotCacheFile;
    if (version == kVer300) return kVersion300;

    header.assign(kHeaderBlockSize, '\0');
    std::uint32_t count = 0;
    if (!ReadBytes(file, &remaining, header.data(), header.size()) ||
        !ReadBytes(file, &remaining, &count, sizeof count)) {
      ReportFileError(path, platform::kFileEndOfFile);
      return kFileError;
    }
    std::memset(&header[kPathOffset], 0, kPathSize);
    CopyText(&header[kPathOffset], kPathSize, path);

    if (count == 0) return kNoRecords;
    // Records are added as they are read: a count larger than the file ends
    // at its end, with nothing allocated for the records that are not there.
    for (std::uint32_t i = 0; i < count; ++i) {
      COldMediaRecord record;
      if (record.Read(file, &remaining) != COldMediaRecord::kOk) return kFileError;
      records.push_back(std::move(record));
    }
    return kOk;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
}
