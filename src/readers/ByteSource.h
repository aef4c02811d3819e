#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/File.h"

namespace readers {

// The bytes of one audio file, fetched by offset: a block in memory (tests,
// fuzzers) or an open file read through a small cache. The tag and stream
// parsers see nothing else, so both run the very same code.
class ByteSource {
 public:
  explicit ByteSource(std::uint64_t size) : size_(size) {}
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  std::uint64_t size() const { return size_; }

  // Makes up to length bytes at offset available: *got of them, fewer only
  // where the source ends (0 at or past its end). The bytes stay valid until
  // the next call. Answers a file cause.
  virtual int Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) = 0;

  // Exactly length bytes at offset, or null when the source holds fewer
  // there or on a file error (*cause is set then, 0 for the end).
  const std::uint8_t* Need(std::uint64_t offset, std::size_t length, int* cause);

 private:
  std::uint64_t size_;
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const void* data, std::size_t size) : ByteSource(size), data_(static_cast<const std::uint8_t*>(data)) {}
  int Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) override;

 private:
  const std::uint8_t* data_;
};

// An open file of a known length. A miss reads up to kBlockSize bytes from
// the requested offset in one request, so the head, the ID3v1 tail and the
// audio behind a skipped picture frame are one read each; a longer request
// gets a buffer of its own, never longer than what the file holds there.
class FileSource : public ByteSource {
 public:
  static constexpr std::size_t kBlockSize = 4096;

  FileSource(platform::File& file, std::uint64_t size) : ByteSource(size), file_(file) {}
  int Fetch(std::uint64_t offset, std::size_t length, const std::uint8_t** bytes, std::size_t* got) override;

 private:
  struct Block {
    std::uint64_t start = 0;
    std::size_t length = 0;
    unsigned lastUse = 0;
    std::uint8_t data[kBlockSize];
  };
  static constexpr int kBlocks = 3;

  platform::File& file_;
  Block blocks_[kBlocks];
  unsigned uses_ = 0;
  std::vector<std::uint8_t> large_;
};

}  // namespace readers
