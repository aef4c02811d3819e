#include "platform/Processors.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace platform {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned machine = std::thread::hardware_concurrency();
  return machine > 0 ? machine : 1;
}

void YieldToOtherThreads() {
  // On Linux the nice value is the thread's own; raising it needs no right.
  // A thread at 10 weighs a tenth of one at 0 in the scheduler's shares.
  const id_t thread = static_cast<id_t>(::syscall(SYS_gettid));
  const int now = ::getpriority(PRIO_PROCESS, thread);
  if (now < 10) ::setpriority(PRIO_PROCESS, thread, 10);
}

}  // namespace platform
