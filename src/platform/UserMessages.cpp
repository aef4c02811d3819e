/*
 * Routes messages to the installed receiver, or to the platform's own when none is set, with the
 * application name as caption.
 */
#include "platform/UserMessages.h"

#include <atomic>

#include "platform/CodePage.h"

namespace platform {
namespace {

// Not owned: the receiver must outlive its installation.
std::atomic<IUserMessages*> g_messages{nullptr};

// A local static is made on first use, so other files' static initialisers can already call this.
std::string& Name() {
  static std::string name = "Velmorandine Ver2.006 (beta)";
  return name;
}

}  // namespace

void SetUserMessages(IUserMessages* messages) { g_messages.store(messages); }

IUserMessages& UserMessages() {
  IUserMessages* messages = g_messages.load();
  return messages ? *messages : PlatformUserMessages();
}

const std::string& ApplicationName() { return Name(); }
void SetApplicationName(const std::string& name) { Name() = name; }

MessageAnswer ShowMessage(MessageKind kind, const std::string& text) {
  return UserMessages().Show(kind, text, ApplicationName());
}

MessageAnswer ShowWholeMessage(MessageKind kind, const std::string& utf8Text) {
  return UserMessages().ShowWhole(kind, utf8Text, ApplicationName());
}

// A receiver that overrides only Show still gets these texts, converted.
MessageAnswer IUserMessages::ShowWhole(MessageKind kind, const std::string& utf8Text, const std::string& caption) {
  return Show(kind, Utf8ToCp932(utf8Text), caption);
}

}  // namespace platform
