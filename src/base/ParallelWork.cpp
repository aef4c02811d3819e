#include "base/ParallelWork.h"

#include <exception>
#include <utility>

#include "platform/Processors.h"

unsigned ThreadsFor(std::size_t count, std::size_t from, unsigned most) {
  if (count < from) return 1;
  const unsigned processors = platform::UsableProcessors();
  return processors < most ? processors : most;
}

bool CHelperThreads::Start(std::function<void()> work) {
  // The room first: a thread that runs must have its place to be joined.
  try {
    if (threads_.size() == threads_.capacity()) threads_.reserve(2 * threads_.size() + 4);
    threads_.emplace_back(std::move(work));
  } catch (const std::exception&) {
    return false;  // no thread (std::system_error), or no memory for one
  }
  return true;
}

void CHelperThreads::Join() {
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
}

void RunSideBySide(int parts, const std::function<void(int)>& work) {
  std::vector<std::exception_ptr> failure(static_cast<std::size_t>(parts));
  auto run = [&](int part) {
    try {
      work(part);
    } catch (...) {
      failure[static_cast<std::size_t>(part)] = std::current_exception();
    }
  };
  int started = 1;
  {
    CHelperThreads threads;
    for (; started < parts; ++started)
      if (!threads.Start([&run, started] { run(started); })) break;
    run(0);
    for (int part = started; part < parts; ++part) run(part);
  }
  for (const std::exception_ptr& thrown : failure)
    if (thrown) std::rethrow_exception(thrown);
}
