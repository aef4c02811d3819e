// The ID3v1 tag of outside files: any bytes give one of the three answers
// and fields that end inside themselves.
#include <cstdint>
#include <cstring>

#include "base/results/Id3v1Results.h"
#include "readers/Id3v1Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CId3v1Reader reader;
  const Result result = reader.ReadFile(data, size);
  if (result != kResultOk && result != kId3v1FileTooShort && result != kId3v1NoTag) __builtin_trap();
  if (strnlen(reader.record.title, sizeof reader.record.title) > 30) __builtin_trap();
  if (strnlen(reader.record.comment, sizeof reader.record.comment) > 30) __builtin_trap();
  return 0;
}
