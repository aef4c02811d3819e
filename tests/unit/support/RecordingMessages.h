#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/UserMessages.h"

// Takes the program's messages while a test runs: records each one and
// gives the scripted answers in order (No when none is left).
class RecordingMessages : public platform::IUserMessages {
 public:
  struct Shown {
    platform::MessageKind kind;
    std::string text;  // code page 932
    std::string caption;
    std::string whole;  // the text in UTF-8, whole where it was shown so
  };

  RecordingMessages() { platform::SetUserMessages(this); }
  ~RecordingMessages() override { platform::SetUserMessages(nullptr); }

  platform::MessageAnswer Show(platform::MessageKind kind, const std::string& text,
                               const std::string& caption) override {
    shown.push_back({kind, text, caption, platform::Cp932ToUtf8(text)});
    return Answer(kind);
  }
  platform::MessageAnswer ShowWhole(platform::MessageKind kind, const std::string& utf8Text,
                                    const std::string& caption) override {
    shown.push_back({kind, platform::Utf8ToCp932(utf8Text), caption, utf8Text});
    return Answer(kind);
  }

  std::vector<Shown> shown;
  std::deque<platform::MessageAnswer> answers;

 private:
  platform::MessageAnswer Answer(platform::MessageKind kind) {
    if (kind != platform::MessageKind::kQuestion) return platform::MessageAnswer::kOk;
    if (answers.empty()) return platform::MessageAnswer::kNo;
    const platform::MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};
