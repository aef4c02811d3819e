#pragma once

namespace platform {

// Processors this process may run on (its affinity, not the machine's
// count), at least 1: how many workers are worth starting.
unsigned UsableProcessors();

// Lets the calling thread run after the process's other threads whenever
// they compete for the processors: a helper that works ahead of a thread
// which sets the pace must not take its processor time.
void YieldToOtherThreads();

}  // namespace platform
