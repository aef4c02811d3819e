/*
 * Checks the helpers that spread work over threads: how many to use, running numbered parts side
 * by side, a set of joinable helper threads, and a number for each thread. The tests count with
 * atomics and read plain results only once the threads that wrote them have been joined.
 */
#include "base/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Processors.h"

namespace {

TEST(ParallelWorkTest, ThreadsForGivesOneBelowTheThresholdAndNoMoreThanTheMostOrTheProcessors) {
  const unsigned processors = platform::UsableProcessors();
  EXPECT_EQ(ThreadsFor(0, 100, 8), 1u);
  EXPECT_EQ(ThreadsFor(99, 100, 8), 1u);
  EXPECT_EQ(ThreadsFor(100, 100, 8), processors < 8 ? processors : 8u);
  EXPECT_EQ(ThreadsFor(1000000, 100, 1), 1u);
  // Holds as long as the machine has no more than 1000 usable processors.
  EXPECT_EQ(ThreadsFor(1000000, 0, 1000), processors);
}

TEST(ParallelWorkTest, RunSideBySideRunsEveryPartOnceTheFirstOnTheCallingThread) {
  constexpr int kParts = 6;
  std::atomic<int> runs[kParts] = {};
  std::thread::id first;
  RunSideBySide(kParts, [&](int part) {
    ++runs[part];
    // Only part 0 writes this, so it needs no lock.
    if (part == 0) first = std::this_thread::get_id();
  });
  for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
  EXPECT_EQ(first, std::this_thread::get_id());
}

TEST(ParallelWorkTest, RunSideBySideThrowsTheFirstFailedPartsExceptionOnceAllHaveEnded) {
  std::atomic<int> ended{0};
  try {
    RunSideBySide(4, [&](int part) {
      if (part == 1) throw std::runtime_error("one");
      if (part == 3) throw std::logic_error("three");
      ++ended;
    });
    FAIL() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "one");
  }
  // Parts 0 and 2 count. Finding 2 here shows that the exception was held back until they had
  // ended.
  EXPECT_EQ(ended.load(), 2);
}

TEST(ParallelWorkTest, HelperThreadsAreAllJoinedAndTheSetCanStartAgain) {
  std::atomic<int> done{0};
  CHelperThreads threads;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(threads.Start([&] { ++done; }));
  EXPECT_EQ(threads.Count(), 5u);
  threads.Join();
  EXPECT_EQ(done.load(), 5);
  EXPECT_EQ(threads.Count(), 0u);
  ASSERT_TRUE(threads.Start([&] { ++done; }));
  threads.Join();
  EXPECT_EQ(done.load(), 6);
}

TEST(ParallelWorkTest, ThreadNumberIsStableOnAThreadAndApartBetweenThreads) {
  const std::size_t mine = ThreadNumber();
  EXPECT_EQ(ThreadNumber(), mine);
  std::vector<std::size_t> theirs(4);
  {
    // The inner scope matters: leaving it destroys the set, which must join its threads before
    // theirs is read. Each thread writes its own element of a vector that no longer grows.
    CHelperThreads threads;
    for (std::size_t i = 0; i < theirs.size(); ++i)
      ASSERT_TRUE(threads.Start([&theirs, i] { theirs[i] = ThreadNumber(); }));
  }
  std::set<std::size_t> all(theirs.begin(), theirs.end());
  all.insert(mine);
  EXPECT_EQ(all.size(), theirs.size() + 1);
}

}  // namespace
