/*
 * Walks a RIFF file from its header past the audio chunk to the LIST chunk and copies the texts
 * found there into the reader's record. Both ReadFile forms end in the same path, which resets the
 * item, locates the list by the stored chunk sizes and hands its bytes to ParseInfoList. Trimming
 * and the tag flag follow only when that succeeds.
 */
#include "readers/RiffInfoReader.h"

#include <cstring>
#include <new>

#include "base/results/RiffInfoResults.h"
#include "readers/ByteOrder.h"
#include "readers/TagText.h"

namespace {

// The result points into r itself, so writing through it fills the record; an id outside the table
// gives null, and the caller steps over that sub-chunk.
char* FieldOf(const std::uint8_t* id, MediaItemRecord* r) {
  struct Kind {
    const char* id;
    char* field;
  };
  const Kind kinds[] = {{"INAM", r->title},   {"IART", r->artist}, {"IPRD", r->album},
                        {"ICMT", r->comment}, {"ICRD", r->year},   {"IGNR", r->genreName}};
  for (const Kind& kind : kinds)
    if (std::memcmp(id, kind.id, 4) == 0) return kind.field;
  return nullptr;
}

}  // namespace

Result CRiffInfoReader::ReadFile(const void* bytes, std::size_t size) {
  readers::MemorySource source(bytes, size);
  return ReadFile(source);
}

Result CRiffInfoReader::ReadFile(readers::ByteSource& file) {
  Reset();
  int cause = 0;
  auto fileError = [&] {
    errorCause = cause;
    return kRiffFileError;
  };
  // "RIFF", its size, "RMP3", the audio chunk's id and its size D.
  const std::uint8_t* head = file.Need(0, 20, &cause);
  if (cause) return fileError();
  if (head == nullptr || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "RMP3", 4) != 0)
    return kRiffNotRmp3;
  // The sum is 64 bits wide so that a stored size near 4 GiB cannot wrap. With a size of 1001 the
  // list is expected at 1021, or at 1022 when a zero byte stands there.
  std::uint64_t at = 20 + static_cast<std::uint64_t>(readers::LittleEndian32(head + 16));
  // A zero byte behind the audio data is its pad byte.
  const std::uint8_t* pad = file.Need(at, 1, &cause);
  if (cause) return fileError();
  if (pad && pad[0] == 0) ++at;
  const std::uint8_t* list = file.Need(at, 8, &cause);
  if (cause) return fileError();
  if (list == nullptr || std::memcmp(list, "LIST", 4) != 0) return kRiffNoList;
  // A list longer than the file is read as far as the file goes.
  const std::uint64_t left = file.size() - (at + 8);
  const std::uint64_t claimed = readers::LittleEndian32(list + 4);
  const std::size_t length = static_cast<std::size_t>(claimed < left ? claimed : left);
  Result parsed;
  try {
    const std::uint8_t* bytes = file.Need(at + 8, length, &cause);
    if (bytes == nullptr) return fileError();
    parsed = ParseInfoList(bytes, length);
  } catch (const std::bad_alloc&) {
    readers::ReportOutOfMemory();
    return kResultOutOfMemory;
  }
  if (parsed != kResultOk) return parsed;
  TrimTextFields();
  ClearTextTails();
  record.flags |= ItemFlag::kRiffInfo;
  return kResultOk;
}

Result CRiffInfoReader::ParseInfoList(const std::uint8_t* list, std::size_t length) {
  if (length < 4 || std::memcmp(list, "INFO", 4) != 0) return kRiffNotInfo;
  int count = 0;
  std::size_t p = 4;
  while (p < length) {
    if (list[p] == 0) {  // pad bytes between sub-chunks
      ++p;
      continue;
    }
    if (length - p < 4) break;
    if (std::memcmp(list + p, "IID3", 4) == 0) return kResultOk;
    if (length - p < 8) break;
    const std::size_t size = readers::LittleEndian32(list + p + 4);
    // The check above guarantees length - p >= 8, so this subtraction cannot wrap, whereas p + 8 +
    // size could where size_t has 32 bits.
    if (size > length - p - 8) break;
    const std::uint8_t* value = list + p + 8;
    if (char* field = FieldOf(list + p, &record)) {
      // An empty value still counts as met but leaves the field alone; of repeated ids the last
      // non-empty one wins.
      ++count;
      if (size > 0 && value[0] != 0) readers::CopyStoredText(field, MediaItemRecord::kTextSize, value, size);
    }
    // Padding is not added here: a 5-byte value at p = 4 leads to 17, and the loop's zero check
    // moves on to 18.
    p += 8 + size;
  }
  return count ? kResultOk : kRiffNoSubChunks;
}
