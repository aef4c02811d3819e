// The MPEG stream facts of outside files: any bytes give one of the four
// answers, a frame inside the file, and zero facts on a failure.
#include <cstdint>
#include <cstring>

#include "base/results/MpegResults.h"
#include "readers/MpegFrameHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readers::MemorySource source(data, size);
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  if (CMpegFrameHeader::LocateFirstFrame(source, &offset, &length) == kResultOk && offset + 4 > size) __builtin_trap();
  CMpegFrameHeader header;
  const Result result = header.ReadFile(data, size);
  const StreamFacts zero{};
  switch (result) {
    case kResultOk:
      if (header.facts.version != 1 && header.facts.version != 2) __builtin_trap();
      if (header.facts.samplingRate == 0) __builtin_trap();
      break;
    case kMpegNoSync:
    case kMpegFileError:
    case kMpegBadSamplingRate:
      if (std::memcmp(&header.facts, &zero, sizeof zero) != 0) __builtin_trap();
      break;
    default: __builtin_trap();
  }
  return 0;
}
