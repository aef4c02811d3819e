#include "catalogue/ItemPool.h"

#include <cstdint>

#include "base/ParallelWork.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VEL_POISON(address, size) ((void)(address), (void)(size))
#define VEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Before each node, the slab it belongs to; a whole alignment unit, so the
// node keeps its alignment.
constexpr std::size_t kHeader = CItemPool::kMostAlignment;
constexpr std::align_val_t kSlabAlignment{CItemPool::kMostAlignment};

constexpr std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

struct CItemPool::Slab {
  Slab* previous = nullptr;
  Slab* next = nullptr;
  char* free = nullptr;    // the first free node given back, each naming the next
  std::size_t carved = 0;  // nodes handed out in order so far
  std::size_t live = 0;    // nodes in use
  std::size_t lane = 0;    // whose lock guards the fields above
  bool open = false;       // in its lane's list of slabs with room
};

CItemPool::CItemPool(std::size_t size)
    : stride_(RoundUp(kHeader + (size < sizeof(void*) ? sizeof(void*) : size), kMostAlignment)),
      first_(RoundUp(sizeof(Slab), kMostAlignment)),
      perSlab_((kSlabBytes - first_) / stride_) {}

CItemPool::~CItemPool() {
  auto release = [](Slab* slab) {
    while (slab != nullptr) {
      Slab* next = slab->next;
      slab->~Slab();
      ::operator delete(static_cast<void*>(slab), kSlabAlignment);
      slab = next;
    }
  };
  for (Lane& lane : lanes_) release(lane.open);
  release(spare_);
}

std::size_t CItemPool::LaneOfThisThread() {
  // Threads take the lanes in turn: the readers of a scan, started one
  // after another, each get one of their own.
  return ThreadNumber() % kLanes;
}

void CItemPool::Unlink(Lane& lane, Slab* slab) {
  if (slab->previous != nullptr)
    slab->previous->next = slab->next;
  else
    lane.open = slab->next;
  if (slab->next != nullptr) slab->next->previous = slab->previous;
  slab->previous = slab->next = nullptr;
  slab->open = false;
}

void CItemPool::Open(Lane& lane, Slab* slab) {
  slab->open = true;
  slab->previous = nullptr;
  slab->next = lane.open;
  if (lane.open != nullptr) lane.open->previous = slab;
  lane.open = slab;
}

void* CItemPool::Allocate() {
  const std::size_t index = LaneOfThisThread();
  Lane& lane = lanes_[index];
  std::lock_guard<std::mutex> lock(lane.mutex);
  Slab* slab = lane.open;
  if (slab == nullptr) {
    {
      std::lock_guard<std::mutex> spares(spareMutex_);
      if (spare_ != nullptr) {
        slab = spare_;
        spare_ = slab->next;
        --spares_;
      }
    }
    if (slab == nullptr) {
      // Throws when there is no memory: the pool is as it was.
      void* memory = ::operator new(kSlabBytes, kSlabAlignment);
      slab = new (memory) Slab;
      VEL_POISON(static_cast<char*>(memory) + first_, kSlabBytes - first_);
      std::lock_guard<std::mutex> spares(spareMutex_);
      ++slabs_;
    }
    slab->lane = index;
    Open(lane, slab);
  }
  char* slot;
  if (slab->free != nullptr) {
    slot = slab->free;
    VEL_UNPOISON(slot + kHeader, sizeof(char*));
    slab->free = *reinterpret_cast<char**>(slot + kHeader);
  } else {
    slot = reinterpret_cast<char*>(slab) + first_ + slab->carved * stride_;
    VEL_UNPOISON(slot, kHeader);
    *reinterpret_cast<Slab**>(slot) = slab;
    ++slab->carved;
  }
  ++slab->live;
  if (slab->free == nullptr && slab->carved == perSlab_) Unlink(lane, slab);
  VEL_UNPOISON(slot + kHeader, stride_ - kHeader);
  return slot + kHeader;
}

void CItemPool::Free(void* node) {
  if (node == nullptr) return;
  char* slot = static_cast<char*>(node) - kHeader;
  Slab* slab = *reinterpret_cast<Slab**>(slot);
  // A slab stays in the lane it was opened in until it is empty, so the
  // lane read here is the one whose lock guards it.
  Lane& lane = lanes_[slab->lane];
  std::lock_guard<std::mutex> lock(lane.mutex);
  *reinterpret_cast<char**>(node) = slab->free;
  slab->free = slot;
  VEL_POISON(slot + kHeader, stride_ - kHeader);
  if (--slab->live > 0) {
    if (!slab->open) Open(lane, slab);
    return;
  }
  if (slab->open) Unlink(lane, slab);
  std::lock_guard<std::mutex> spares(spareMutex_);
  if (spares_ < kSpareSlabs) {
    // Kept whole: the next list carves it from the start again.
    slab->free = nullptr;
    slab->carved = 0;
    slab->next = spare_;
    spare_ = slab;
    ++spares_;
  } else {
    --slabs_;
    slab->~Slab();
    ::operator delete(static_cast<void*>(slab), kSlabAlignment);
  }
}

std::size_t CItemPool::SlabCount() const {
  std::lock_guard<std::mutex> lock(spareMutex_);
  return slabs_;
}

std::size_t CItemPool::SpareCount() const {
  std::lock_guard<std::mutex> lock(spareMutex_);
  return spares_;
}
