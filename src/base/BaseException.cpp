/*
 * Shows an exception as number and text, such as "5 : message".
 */
#include "base/BaseException.h"

#include "platform/UserMessages.h"

void CBaseException::Report(const std::string& caption) const {
  platform::UserMessages().Show(platform::MessageKind::kWarning, std::to_string(code_) + " : " + message_, caption);
}
