#pragma once

#include <string>

// The program's own exception: a message (code page 932) and a number.
class CBaseException {
 public:
  CBaseException(int code, std::string message) : code_(code), message_(std::move(message)) {}
  virtual ~CBaseException() = default;

  int code() const { return code_; }
  const std::string& message() const { return message_; }
  // Shows "%d : %s" in a warning box with the given caption.
  void Report(const std::string& caption) const;

 private:
  int code_;
  std::string message_;
};
