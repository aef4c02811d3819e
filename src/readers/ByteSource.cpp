/*
 * Serves byte ranges of a source by offset, straight from memory or from a file through a few
 * blocks. Need rests on Fetch and turns a short answer into null, so a parser has one pointer to
 * test. A file request is clipped to the length given at construction, then looked for in the
 * blocks, and read from the file only on a miss.
 */
#include "readers/ByteSource.h"

#include <algorithm>

namespace readers {

const std::uint8_t* ByteSource::Need(std::uint64_t offset, std::size_t length, int* cause) {
  static const std::uint8_t kNothing = 0;
  *cause = platform::kFileOk;
  // A zero length gets a real address, so null keeps its one meaning of failure.
  if (length == 0) return &kNothing;
  const std::uint8_t* bytes = nullptr;
  std::size_t got = 0;
  *cause = Fetch(offset, length, &bytes, &got);
  return *cause == platform::kFileOk && got == length ? bytes : nullptr;
}

int MemorySource::Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) {
  *bytes = data_;
  *got = 0;
  if (offset >= size()) return platform::kFileOk;
  *bytes = data_ + offset;
  *got = static_cast<std::size_t>(std::min<std::uint64_t>(length, size() - offset));
  return platform::kFileOk;
}

int FileSource::Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) {
  *got = 0;
  *bytes = nullptr;
  if (offset >= size()) return platform::kFileOk;
  length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size() - offset));
  for (Block& block : blocks_) {
    // The whole range must lie in one block; a request that runs over a block's end is read anew
    // from its own offset.
    if (block.length > 0 && offset >= block.start && offset + length <= block.start + block.length) {
      block.lastUse = ++uses_;
      *bytes = block.data + (offset - block.start);
      *got = length;
      return platform::kFileOk;
    }
  }
  std::size_t done = 0;
  if (length > kBlockSize) {
    large_.resize(length);
    if (const int cause = file_.ReadAt(offset, large_.data(), length, &done)) return cause;
    *bytes = large_.data();
    *got = done;
    return platform::kFileOk;
  }
  Block* block = &blocks_[0];
  // The block used longest ago gives way; one never filled has lastUse 0 and so goes first.
  for (Block& candidate : blocks_)
    if (candidate.lastUse < block->lastUse) block = &candidate;
  const std::uint64_t start = offset;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size() - start));
  // Emptied before the read, so a failed one can't leave old bounds over overwritten data.
  block->length = 0;
  if (const int cause = file_.ReadAt(start, block->data, want, &done)) return cause;
  block->start = start;
  block->length = done;
  block->lastUse = ++uses_;
  if (offset - start < done) {
    *bytes = block->data + (offset - start);
    *got = std::min<std::size_t>(length, done - static_cast<std::size_t>(offset - start));
  }
  return platform::kFileOk;
}

}  // namespace readers
