#pragma once

namespace platform {

// Processors this process may run on (its affinity, not the machine's
// count), at least 1: how many workers are worth starting.
unsigned UsableProcessors();

}  // namespace platform
