/*
 * Exercises a pool that hands out nodes of one fixed size from slabs, and watches that nodes never
 * overlap and that slabs are reused or given up as expected. Every node is filled with a pattern
 * of its own number and read back later, so a write into a neighbour or a node handed out twice
 * shows as a broken pattern. The slab and spare counts are compared after filling and emptying the
 * pool, on one thread and on several. The last test works on item lists instead and checks that
 * splicing keeps the items where they are.
 */
#include "catalogue/ItemPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "catalogue/MediaItemList.h"

namespace {

// About an item list's node.
constexpr std::size_t kNodeSize = 1784;

// Fills a node with a pattern of its number; answers whether it still holds it.
void Mark(void* node, std::uint32_t number) {
  // A node is 446 words, each the number times the multiplier plus its index, wrapping at 32 bits.
  // The multiplier is odd, so different numbers give different first words.
  auto* words = static_cast<std::uint32_t*>(node);
  for (std::size_t i = 0; i < kNodeSize / 4; ++i) words[i] = number * 2654435761u + static_cast<std::uint32_t>(i);
}
// Reads the whole node, so damage at its end is found as well as at its start.
bool Holds(const void* node, std::uint32_t number) {
  const auto* words = static_cast<const std::uint32_t*>(node);
  for (std::size_t i = 0; i < kNodeSize / 4; ++i)
    if (words[i] != number * 2654435761u + static_cast<std::uint32_t>(i)) return false;
  return true;
}

TEST(ItemPool, NodesAreApartAlignedAndKeepWhatIsWrittenWhateverOrderTheyGoBackIn) {
  CItemPool pool(kNodeSize);
  const std::size_t count = pool.NodesPerSlab() * 3 + 17;  // into a fourth slab
  std::vector<void*> nodes;
  for (std::size_t i = 0; i < count; ++i) {
    nodes.push_back(pool.Allocate());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(nodes.back()) % 16, 0u);
    Mark(nodes.back(), static_cast<std::uint32_t>(i));
  }
  // Three full slabs and 17 more nodes need exactly one further slab.
  EXPECT_EQ(pool.SlabCount(), 4u);
  // Checked after the last allocation, so that damage done by any later Mark to an earlier node is
  // seen.
  for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(Holds(nodes[i], static_cast<std::uint32_t>(i))) << i;

  // Half go back at random, new ones take their places, and none of those
  // still held is touched.
  std::mt19937 random(7);
  // Holds indexes into nodes, not nodes, so the number of a node can still be found from its place
  // after shuffling.
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);
  for (std::size_t i = 0; i < count / 2; ++i) pool.Free(nodes[order[i]]);
  for (std::size_t i = 0; i < count / 2; ++i) {
    // The new node takes the place and the number of the freed one, which lets the check below use
    // the index again for old and new nodes alike.
    nodes[order[i]] = pool.Allocate();
    Mark(nodes[order[i]], static_cast<std::uint32_t>(order[i]));
  }
  EXPECT_EQ(pool.SlabCount(), 4u) << "freed nodes are used again before a new slab";
  // The set drops repeated addresses, so a node handed out twice would make it smaller than count.
  std::set<void*> distinct(nodes.begin(), nodes.end());
  EXPECT_EQ(distinct.size(), count);
  for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(Holds(nodes[i], static_cast<std::uint32_t>(i))) << i;

  std::shuffle(order.begin(), order.end(), random);
  for (std::size_t i : order) pool.Free(nodes[i]);
  // All four slabs are empty and still kept, which needs kSpareSlabs to be at least 4.
  EXPECT_EQ(pool.SpareCount(), 4u);
  EXPECT_EQ(pool.SlabCount(), 4u);
}

TEST(ItemPool, EmptySlabsBeyondTheSparesGoBackToTheSystem) {
  CItemPool pool(kNodeSize);
  const std::size_t slabs = CItemPool::kSpareSlabs + 3;
  std::vector<void*> nodes(pool.NodesPerSlab() * slabs);
  // Taken by reference so that the address lands in the vector, which is exactly as long as the
  // slabs have nodes.
  for (void*& node : nodes) node = pool.Allocate();
  EXPECT_EQ(pool.SlabCount(), slabs);
  for (void* node : nodes) pool.Free(node);
  EXPECT_EQ(pool.SlabCount(), CItemPool::kSpareSlabs);
  EXPECT_EQ(pool.SpareCount(), CItemPool::kSpareSlabs);

  // The next list of the same size takes the spares first.
  for (void*& node : nodes) node = pool.Allocate();
  EXPECT_EQ(pool.SlabCount(), slabs);
  EXPECT_EQ(pool.SpareCount(), 0u);
  for (void* node : nodes) pool.Free(node);
}

TEST(ItemPool, ThreadsAllocateAndFreeAtOnce) {
  CItemPool pool(kNodeSize);
  constexpr int kThreads = 4;
  const std::size_t each = pool.NodesPerSlab() + 100;
  // Each thread counts in its own element, so no lock is needed, and the results are checked after
  // the join.
  std::vector<int> failures(kThreads);
  std::vector<std::vector<void*>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is copied because the loop changes t while threads run; the rest is
    // captured by reference and outlives the joins.
    threads.emplace_back([&, t] {
      std::vector<void*>& mine = kept[static_cast<std::size_t>(t)];
      for (std::size_t i = 0; i < each; ++i) {
        void* node = pool.Allocate();
        // Unique across threads while each is below 1000000: node 5 of thread 2 is 2000005.
        const std::uint32_t number = static_cast<std::uint32_t>(t * 1000000 + i);
        Mark(node, number);
        mine.push_back(node);
        // Every third goes back at once, the others stay.
        if (i % 3 == 2) {
          // Must come before Free, after which another thread may get the node and write to it.
          if (!Holds(mine.back(), number)) ++failures[static_cast<std::size_t>(t)];
          pool.Free(mine.back());
          mine.pop_back();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0);
    // Follows the original numbering past the freed ones: the kept nodes had i = 0, 1, 3, 4, 6, so
    // the third is checked with 3.
    std::size_t i = 0;
    for (void* node : kept[static_cast<std::size_t>(t)]) {
      while (i % 3 == 2) ++i;
      EXPECT_TRUE(Holds(node, static_cast<std::uint32_t>(t * 1000000 + i))) << t << " " << i;
      ++i;
    }
  }
  // Freed on other threads than the ones that made them.
  std::vector<std::thread> freers;
  for (int t = 0; t < kThreads; ++t)
    freers.emplace_back([&, t] {
      // Each thread frees its neighbour's nodes, thread 3 those of thread 0, so every kept node is
      // freed exactly once.
      for (void* node : kept[static_cast<std::size_t>((t + 1) % kThreads)]) pool.Free(node);
    });
  for (std::thread& thread : freers) thread.join();
  EXPECT_EQ(pool.SlabCount(), pool.SpareCount());
}

TEST(ItemPool, ListsMadeApartMoveTheirNodesIntoEachOther) {
  ItemContainer made, list;
  for (int i = 0; i < 3; ++i) {
    made.emplace_back();
    made.back().record.trackNumber = i;
  }
  // Taken before the splice, as the address is what proves that the node itself moved.
  const CMediaItem* first = &made.front();
  list.splice(list.end(), made);
  EXPECT_TRUE(made.empty());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(&list.front(), first) << "moved, not copied";
  EXPECT_EQ(list.back().record.trackNumber, 2);
}

}  // namespace
