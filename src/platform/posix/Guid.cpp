#include "platform/Guid.h"

#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <mutex>

namespace platform {
namespace {

// The kernel's random bytes, fetched for 256 GUIDs at a time: a scan creates
// one for every file it reads, and one system call per file would cost more
// than reading the file's tags.
struct RandomPool {
  unsigned char bytes[4096];
  std::size_t used = sizeof bytes;
};
thread_local RandomPool pool;

// A child process must not hand out its parent's GUIDs again.
void ForgetInChild() { pool.used = sizeof pool.bytes; }

bool Refill() {
  std::size_t filled = 0;
  while (filled < sizeof pool.bytes) {
    const ssize_t got = getrandom(pool.bytes + filled, sizeof pool.bytes - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  pool.used = 0;
  return true;
}

}  // namespace

// A random (version 4) GUID.
bool CreateGuid(Guid* out) {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, ForgetInChild); });
  *out = Guid{};
  if (pool.used + sizeof(Guid) > sizeof pool.bytes && !Refill()) return false;
  unsigned char* bytes = pool.bytes + pool.used;
  pool.used += sizeof(Guid);
  bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);  // version 4 in data3
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(out, bytes, sizeof(Guid));
  std::memset(bytes, 0, sizeof(Guid));
  return !out->IsZero();
}

}  // namespace platform
