#pragma once

#include <cstddef>
#include <mutex>
#include <new>

// Memory for the nodes of item lists, carved from large slabs. A scan makes
// tens of thousands of nodes of nearly two kilobytes on several threads at
// once; from the heap each would be a call of its own, and the heap would
// grow (and, when a list goes, shrink) a page or two at a time, each step a
// change of the process's memory map that stops the other threads' page
// faults. A slab is taken from the system in one piece, its nodes handed
// out in order. A slab whose nodes are all free goes back to the system,
// except for a few kept for the next list (a rescan frees one list and
// fills another of the same size).
class CItemPool {
 public:
  // Nodes of size bytes, aligned to kMostAlignment.
  explicit CItemPool(std::size_t size);
  // Only once every node is freed.
  ~CItemPool();
  CItemPool(const CItemPool&) = delete;
  CItemPool& operator=(const CItemPool&) = delete;

  static constexpr std::size_t kMostAlignment = 16;
  static constexpr std::size_t kSlabBytes = std::size_t{2} << 20;
  // Empty slabs kept for the next list: 32 MiB, a list of about 18,000
  // items.
  static constexpr std::size_t kSpareSlabs = 16;

  // Throws std::bad_alloc when the system has no slab to give.
  void* Allocate();
  void Free(void* node);

  // How many slabs the pool holds: with nodes, and empty ones kept.
  std::size_t SlabCount() const;
  std::size_t SpareCount() const;
  std::size_t NodesPerSlab() const { return perSlab_; }

 private:
  struct Slab;
  // Readers on several threads make nodes at the same moments: each thread
  // takes them from the slabs of its lane, so that they do not wait for each
  // other's lock nor pass the slab's counts from processor to processor.
  static constexpr std::size_t kLanes = 8;
  struct alignas(64) Lane {
    std::mutex mutex;
    Slab* open = nullptr;  // slabs with live nodes and room for more
  };
  static std::size_t LaneOfThisThread();
  void Unlink(Lane& lane, Slab* slab);
  void Open(Lane& lane, Slab* slab);

  const std::size_t stride_;  // a node with the word that names its slab
  const std::size_t first_;   // where a slab's first node starts
  const std::size_t perSlab_;
  Lane lanes_[kLanes];
  mutable std::mutex spareMutex_;  // after a lane's, never before
  Slab* spare_ = nullptr;          // empty slabs kept
  std::size_t slabs_ = 0;
  std::size_t spares_ = 0;
};

// The allocator of item lists: single nodes from a pool of their size, kept
// for the life of the process (lists may outlive any static object). All
// allocators are equal, so nodes move between lists made apart.
template <class T>
class ItemAllocator {
 public:
  using value_type = T;

  ItemAllocator() noexcept = default;
  template <class U>
  ItemAllocator(const ItemAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1 && alignof(T) <= CItemPool::kMostAlignment) return static_cast<T*>(Pool().Allocate());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && alignof(T) <= CItemPool::kMostAlignment)
      Pool().Free(p);
    else
      ::operator delete(p);
  }

  static CItemPool& Pool() {
    static CItemPool* const pool = new CItemPool(sizeof(T));
    return *pool;
  }

  template <class U>
  bool operator==(const ItemAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const ItemAllocator<U>&) const noexcept {
    return false;
  }
};
