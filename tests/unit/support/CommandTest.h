#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "Commands.h"
#include "platform/Drives.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

// velmodex-cli commands as a user runs them: in a folder of their own, the
// current folder while a test runs, so that Velmodex.ini and the TEMP folder
// of the defaults are that folder's.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(home_.path().c_str()));
  }
  void TearDown() override { platform::SetCurrentFolder(previous_.c_str()); }

  // Runs the command; what it printed goes to *out, its errors to errors_.
  int Run(CommandFunction command, const CommandArgs& args, std::string* out) {
    return Capture([&] { return command(args); }, out);
  }
  // Runs the command as the tool does with the words after its name.
  int RunWords(const Command& command, const CommandArgs& args, std::string* out) {
    return Capture([&] { return RunCommand(command, args); }, out);
  }

  // Three files below music: "Blue Sky" and "Night" by "Band" (Night in
  // disc, on the album "Blue  Sky"), "Rain" by "Solo".
  void WriteMusic() {
    std::filesystem::create_directories(home_.hostPath() + "/music/disc");
    home_.WriteFile("music\\a.mp3", Mp3File("Blue Sky", "Band"));
    home_.WriteFile("music\\disc\\b.mp3", Mp3File("Night", "Band", "Blue  Sky"));
    home_.WriteFile("music\\c.mp3", Mp3File("Rain", "Solo"));
  }

  // A file below the folder as the host names it ("Temp/x.MLF").
  std::string HostJoin(std::string name) const {
#ifdef _WIN32
    std::replace(name.begin(), name.end(), '/', '\\');
    return home_.hostPath() + "\\" + name;
#else
    return home_.hostPath() + "/" + name;
#endif
  }

  // A text as a JSON string holds it (its backslashes doubled).
  static std::string InJson(const std::string& text) {
    std::string out;
    for (const char c : text) {
      if (c == '\\') out += '\\';
      out += c;
    }
    return out;
  }

  static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

  TempFolder home_;
  std::string previous_, errors_;

 private:
  int Capture(const std::function<int()>& run, std::string* out) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run();
    *out = testing::internal::GetCapturedStdout();
    errors_ = testing::internal::GetCapturedStderr();
    return status;
  }
};
