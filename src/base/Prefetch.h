#pragma once

// Asks for the cache line at address ahead of its use, where a walk knows
// the memory it reads next long before it reads it (a record a few nodes
// on, an index slot a few keys on). A hint only: it never faults, and a
// compiler without it does nothing.
inline void Prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// The same for a line about to be written.
inline void PrefetchToWrite(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address, 1);
#else
  (void)address;
#endif
}
