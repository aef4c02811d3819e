#include "platform/Processors.h"

#include <windows.h>

namespace platform {

unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  unsigned count = 0;
  // Clears the lowest set bit each time: 1011 becomes 1010, 1000, 0, so the count is 3.
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

void YieldToOtherThreads() {
  // Windows runs a thread below normal only while no normal one is ready.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace platform
