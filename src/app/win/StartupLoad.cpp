#include "app/win/StartupLoad.h"

#include <system_error>
#include <utility>

#include "engine/CollectionLoader.h"

CStartupLoad::~CStartupLoad() {
  if (thread_.joinable()) thread_.join();
  Restore();
}

void CStartupLoad::Start(const std::string& folder) {
  folder_ = folder;
  previous_ = &platform::UserMessages();
  installed_ = true;
  platform::SetUserMessages(this);
  try {
    thread_ = std::thread([this] {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        loader_ = std::this_thread::get_id();
      }
      try {
        LoadAll(loaded_, folder_);
      } catch (...) {
        failure_ = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    Restore();  // Finish loads on the window's thread
  }
}

void CStartupLoad::Finish(CMediaListCollection& collection) {
  if (thread_.joinable()) {
    thread_.join();
    Restore();
    for (const Kept& message : kept_) {
      if (message.whole)
        platform::UserMessages().ShowWhole(message.kind, message.text, message.caption);
      else
        platform::UserMessages().Show(message.kind, message.text, message.caption);
    }
    kept_.clear();
  } else {
    LoadAll(loaded_, folder_);
  }
  collection.lists().splice(collection.lists().end(), loaded_.lists());
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void CStartupLoad::Restore() {
  if (!installed_) return;
  platform::SetUserMessages(previous_);
  installed_ = false;
}

platform::MessageAnswer CStartupLoad::Show(platform::MessageKind kind, const std::string& text,
                                           const std::string& caption) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::this_thread::get_id() == loader_) {
      kept_.push_back(Kept{kind, text, caption, false});
      return platform::MessageAnswer::kOk;
    }
  }
  return previous_->Show(kind, text, caption);
}

platform::MessageAnswer CStartupLoad::ShowWhole(platform::MessageKind kind, const std::string& utf8Text,
                                                const std::string& caption) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::this_thread::get_id() == loader_) {
      kept_.push_back(Kept{kind, utf8Text, caption, true});
      return platform::MessageAnswer::kOk;
    }
  }
  return previous_->ShowWhole(kind, utf8Text, caption);
}
