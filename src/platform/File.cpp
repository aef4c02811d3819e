#include "platform/File.h"

// What both backends share: built on their Read.
namespace platform {

int File::ReadExact(void* buffer, std::size_t size) {
  std::size_t done = 0;
  if (const int cause = Read(buffer, size, &done)) return cause;
  return done == size ? kFileOk : kFileEndOfFile;
}

}  // namespace platform
