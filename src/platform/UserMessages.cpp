/*
 * Sends each message to the installed receiver, or to the platform's own while none is installed,
 * with the application name as caption.
 */
#include "platform/UserMessages.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<IUserMessages*> g_messages{nullptr};

std::string& Name() {
  static std::string name = "Velmorandine Ver2.006 (beta)";
  return name;
}

}  // namespace

// Only the pointer is kept, so a receiver must outlive its installation.
void SetUserMessages(IUserMessages* messages) { g_messages.store(messages); }

IUserMessages& UserMessages() {
  // Loaded once, so that the test and the use see the same pointer.
  IUserMessages* messages = g_messages.load();
  return messages ? *messages : PlatformUserMessages();
}

const std::string& ApplicationName() { return Name(); }
void SetApplicationName(const std::string& name) { Name() = name; }

MessageAnswer ShowMessage(MessageKind kind, const std::string& text) {
  return UserMessages().Show(kind, text, ApplicationName());
}

}  // namespace platform
