#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/MediaListCollection.h"
#include "platform/UserMessages.h"

// The lists of the TEMP folder, loaded (LoadAll) on a thread of their own
// while the frame makes its bars and views, which take as long again as a
// large list's load. The thread fills a collection of its own; Finish moves
// its lists into the frame's, where they stay where they are. What the load
// reports to the user (errors with only OK to answer) is kept, and Finish
// shows it on the window's thread in the same order; messages of other
// threads meanwhile pass as ever.
class CStartupLoad : public platform::IUserMessages {
 public:
  CStartupLoad() = default;
  ~CStartupLoad() override;
  CStartupLoad(const CStartupLoad&) = delete;
  CStartupLoad& operator=(const CStartupLoad&) = delete;

  void Start(const std::string& folder);
  // Waits for the load, shows its messages and appends its lists to
  // collection; a load that could not be started is done here. Rethrows
  // what the load threw.
  void Finish(CMediaListCollection& collection);

  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override;
  platform::MessageAnswer ShowWhole(platform::MessageKind kind, const std::string& utf8Text,
                                    const std::string& caption) override;

 private:
  struct Kept {
    platform::MessageKind kind;
    std::string text, caption;
    bool whole;
  };
  void Restore();

  std::string folder_;
  CMediaListCollection loaded_;
  std::thread thread_;
  platform::IUserMessages* previous_ = nullptr;
  bool installed_ = false;
  std::mutex mutex_;
  std::thread::id loader_;  // under mutex_
  std::vector<Kept> kept_;
  std::exception_ptr failure_;
};
