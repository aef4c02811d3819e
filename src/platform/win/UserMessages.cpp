#include "platform/UserMessages.h"

#include <windows.h>

#include "platform/win/WinText.h"

namespace platform {
namespace {

class MessageBoxes : public IUserMessages {
 public:
  MessageAnswer Show(MessageKind kind, const std::string& text, const std::string& caption) override {
    return Box(kind, win::Wide(text.c_str()), caption);
  }
  MessageAnswer ShowWhole(MessageKind kind, const std::string& utf8Text, const std::string& caption) override {
    return Box(kind, win::WideOfWhole(WholePath{utf8Text}), caption);
  }

 private:
  static MessageAnswer Box(MessageKind kind, const std::wstring& text, const std::string& caption) {
    UINT type = MB_OK | MB_ICONEXCLAMATION;
    switch (kind) {
      case MessageKind::kError: type = MB_OK | MB_ICONEXCLAMATION; break;
      case MessageKind::kInformation: type = MB_OK | MB_ICONINFORMATION; break;
      case MessageKind::kQuestion: type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2; break;
      case MessageKind::kWarning: type = MB_OK | MB_ICONWARNING; break;
      case MessageKind::kPlain: type = MB_OK; break;
    }
    const int answer = MessageBoxW(GetActiveWindow(), text.c_str(), win::Wide(caption.c_str()).c_str(), type);
    if (kind != MessageKind::kQuestion) return MessageAnswer::kOk;
    return answer == IDYES ? MessageAnswer::kYes : MessageAnswer::kNo;
  }
};

}  // namespace

IUserMessages& PlatformUserMessages() {
  static MessageBoxes messages;
  return messages;
}

}  // namespace platform
