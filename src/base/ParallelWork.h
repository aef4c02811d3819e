#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

// The threads of work done side by side: the list file's reader and
// writer, the key maps and the scan's read-ahead all start theirs here.
// A thread the system refuses is no failure: the caller does that share of
// the work itself, so each caller says what then happens in its own words.

// How many threads are worth running for count pieces of work: one below
// from (threads start slower than a small piece is done), otherwise one a
// usable processor, at most most.
unsigned ThreadsFor(std::size_t count, std::size_t from, unsigned most);

// Threads started one by one as the system gives them, all joined at the
// latest when the set goes. A caller that stops its threads through a flag
// sets it, wakes them and calls Join before anything they use goes.
class CHelperThreads {
 public:
  CHelperThreads() = default;
  ~CHelperThreads() { Join(); }
  CHelperThreads(const CHelperThreads&) = delete;
  CHelperThreads& operator=(const CHelperThreads&) = delete;

  // Starts a thread that runs work; false when none could be started.
  bool Start(std::function<void()> work);
  std::size_t Count() const { return threads_.size(); }
  // Waits for every thread started to end; the set is then empty.
  void Join();

 private:
  std::vector<std::thread> threads_;
};

// Runs work(0) to work(parts - 1) side by side, work(0) on this thread and
// the parts no thread could be started for after it; throws what the first
// part that failed threw, once all have ended.
void RunSideBySide(int parts, const std::function<void(int)>& work);

// A number of this thread's own, the same at every call: threads get 0, 1,
// 2 ... in the order they first ask. Where threads share a few slots (the
// item pool's lanes, the job readers' pool), each takes the slot of its
// number modulo their count, so that threads started together keep apart.
inline std::size_t ThreadNumber() {
  static std::atomic<std::size_t> next{0};
  thread_local const std::size_t number = next.fetch_add(1, std::memory_order_relaxed);
  return number;
}
