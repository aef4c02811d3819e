#include "catalogue/ItemPool.h"

#include <cstdint>
#include <initializer_list>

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
  bool open = false;       // in the list of slabs with room
};

CItemPool::CItemPool(std::size_t size)
    : stride_(RoundUp(kHeader + (size < sizeof(void*) ? sizeof(void*) : size), kMostAlignment)),
      first_(RoundUp(sizeof(Slab), kMostAlignment)),
      perSlab_((kSlabBytes - first_) / stride_) {}

CItemPool::~CItemPool() {
  for (Slab* list : {open_, spare_}) {
    while (list != nullptr) {
      Slab* next = list->next;
      list->~Slab();
      ::operator delete(static_cast<void*>(list), kSlabAlignment);
      list = next;
    }
  }
}

CItemPool::Slab* CItemPool::NewSlab() {
  void* memory = ::operator new(kSlabBytes, kSlabAlignment);
  ++slabs_;
  Slab* slab = new (memory) Slab;
  VEL_POISON(reinterpret_cast<char*>(memory) + first_, kSlabBytes - first_);
  return slab;
}

void CItemPool::Unlink(Slab* slab) {
  if (slab->previous != nullptr)
    slab->previous->next = slab->next;
  else
    open_ = slab->next;
  if (slab->next != nullptr) slab->next->previous = slab->previous;
  slab->previous = slab->next = nullptr;
  slab->open = false;
}

void* CItemPool::Allocate() {
  std::lock_guard<std::mutex> lock(mutex_);
  Slab* slab = open_;
  if (slab == nullptr) {
    if (spare_ != nullptr) {
      slab = spare_;
      spare_ = slab->next;
      --spares_;
      slab->next = nullptr;
    } else {
      slab = NewSlab();  // throws when there is no memory: the pool is as it was
    }
    slab->open = true;
    slab->next = open_;
    if (open_ != nullptr) open_->previous = slab;
    open_ = slab;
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
  if (slab->free == nullptr && slab->carved == perSlab_) Unlink(slab);
  VEL_UNPOISON(slot + kHeader, stride_ - kHeader);
  return slot + kHeader;
}

void CItemPool::Free(void* node) {
  if (node == nullptr) return;
  char* slot = static_cast<char*>(node) - kHeader;
  Slab* slab = *reinterpret_cast<Slab**>(slot);
  std::lock_guard<std::mutex> lock(mutex_);
  *reinterpret_cast<char**>(node) = slab->free;
  slab->free = slot;
  VEL_POISON(slot + kHeader, stride_ - kHeader);
  if (--slab->live == 0) {
    if (slab->open) Unlink(slab);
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
  } else if (!slab->open) {
    slab->open = true;
    slab->next = open_;
    if (open_ != nullptr) open_->previous = slab;
    open_ = slab;
  }
}

std::size_t CItemPool::SlabCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slabs_;
}

std::size_t CItemPool::SpareCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return spares_;
}
