// The per-item work done ahead of a job on helper threads: each index
// worked once and done by the time the job takes it, in order, with or
// without helpers, past the window, and helpers stopped when the job ends
// early.
#include "engine/WorkAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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

}  // namespace
