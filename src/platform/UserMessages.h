#pragma once

#include <string>

namespace platform {

// Every message the program shows passes here, so that tests can read each
// text and answer each question. Texts are code page 932.
enum class MessageKind {
  kError,        // exclamation icon, OK
  kInformation,  // information icon, OK
  kQuestion,     // question icon, Yes and No, No as default
  kWarning,      // warning icon, OK (the exception report)
  kPlain,        // no icon, OK
};
enum class MessageAnswer { kOk, kYes, kNo };

class IUserMessages {
 public:
  virtual ~IUserMessages() = default;
  virtual MessageAnswer Show(MessageKind kind, const std::string& text, const std::string& caption) = 0;
  // A text (UTF-8) that names things code page 932 lacks (whole file
  // names); by default shown through code page 932, with its look-alikes.
  virtual MessageAnswer ShowWhole(MessageKind kind, const std::string& utf8Text, const std::string& caption);
};

// Installs the receiver of the messages; nullptr puts back the platform's
// own (message boxes on Windows, the standard error stream on posix).
void SetUserMessages(IUserMessages* messages);
IUserMessages& UserMessages();

// The caption of the program's message boxes (its application name).
const std::string& ApplicationName();
void SetApplicationName(const std::string& name);

// Shows text with the application name as caption.
MessageAnswer ShowMessage(MessageKind kind, const std::string& text);
// The same for a text in UTF-8.
MessageAnswer ShowWholeMessage(MessageKind kind, const std::string& utf8Text);

// The platform's own receiver.
IUserMessages& PlatformUserMessages();

}  // namespace platform
