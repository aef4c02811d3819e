// The per-item work done ahead of a job on helper threads: each index
// worked once and done by the time the job takes it, in order, with or
// without helpers, past the window, and helpers stopped when the job ends
// early.
#include "engine/WorkAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(WorkAhead, EachIndexIsWorkedOnceAndDoneWhenTaken) {
  const struct {
    std::size_t count, helpers;
  } cases[] = {{0, 4}, {1, 0}, {1, 4}, {100, 0}, {100, 3}, {3 * CWorkAhead::kWindow + 7, 4}};
  for (const auto& c : cases) {
    std::unique_ptr<std::atomic<int>[]> times(new std::atomic<int>[c.count + 1]);
    std::vector<std::size_t> values(c.count);
    for (std::size_t i = 0; i < c.count; ++i) times[i] = 0;
    {
      CWorkAhead ahead(c.count, c.helpers, [&](std::size_t i) {
        ++times[i];
        values[i] = i * 3 + 1;
      });
      for (std::size_t i = 0; i < c.count; ++i) {
        ahead.Take(i);
        ASSERT_EQ(values[i], i * 3 + 1) << "index " << i << " of " << c.count << " with " << c.helpers << " helpers";
      }
    }
    for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(times[i].load(), 1) << "index " << i << " of " << c.count;
  }
}

TEST(WorkAhead, AJobThatEndsEarlyStopsItsHelpersWithinTheWindow) {
  constexpr std::size_t kCount = 10 * CWorkAhead::kWindow;
  std::atomic<std::size_t> worked{0};
  {
    CWorkAhead ahead(kCount, 4, [&](std::size_t) { ++worked; });
    for (std::size_t i = 0; i < 100; ++i) ahead.Take(i);
  }
  const std::size_t after = worked.load();
  EXPECT_GE(after, 100u);
  EXPECT_LE(after, 100 + CWorkAhead::kWindow) << "no further than the window ahead of the job";
}

// A job that keeps catching up with its helpers waits for index after
// index: each time the helper that marks it done must see that it waits, or
// it must see the mark. A lost wake-up hangs the job; the watch ends the
// program then, so the test fails instead of hanging the run.
TEST(WorkAhead, AJobThatCatchesUpWithItsHelpersIsAlwaysWoken) {
  std::atomic<bool> finished{false};
  std::thread watch([&] {
    for (int tenth = 0; tenth < 600 && !finished; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!finished) {
      std::fprintf(stderr, "WorkAhead: the job waits for an index that was done\n");
      std::_Exit(1);
    }
  });
  std::atomic<std::size_t> sum{0};
  for (int round = 0; round < 40; ++round) {
    CWorkAhead ahead(20000, 4, [&](std::size_t i) {
      // About as much work as a file's time check, so that the job, which
      // does a little of its own, is usually at the helpers' heels.
      volatile std::size_t x = i;
      for (int k = 0; k < 400; ++k) x = x * 31 + k;
      sum += x & 1;
    });
    for (std::size_t i = 0; i < 20000; ++i) {
      ahead.Take(i);
      volatile std::size_t y = i;
      for (int k = 0; k < 50; ++k) y = y * 7 + k;
    }
  }
  finished = true;
  watch.join();
  EXPECT_GT(sum.load(), 0u);
}

}  // namespace
