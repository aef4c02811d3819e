#pragma once

// The readers of whole files are fuzzed through a real file, so that their
// cached file reads are fuzzed too. Their messages go nowhere.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/UserMessages.h"

class FuzzFile {
 public:
  // The file is /tmp/velmo-NAME-fuzz-PID.EXTENSION, one per fuzzing process.
  FuzzFile(const std::string& name, const std::string& extension)
      : path("C:" + Host(name) + extension),  // C: is the host's root
        again("C:" + Host(name) + "-again" + extension),
        host_(Host(name) + extension) {}

  // Puts the bytes into the file; false when it cannot be written.
  bool Write(const std::uint8_t* data, std::size_t size) const {
    static Silent silent;
    platform::SetUserMessages(&silent);
    std::FILE* out = std::fopen(host_.c_str(), "wb");
    if (!out) return false;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
  }

  // The file as the readers are given it, and one beside it for what a
  // reader saves.
  const std::string path, again;

 private:
  class Silent : public platform::IUserMessages {
   public:
    platform::MessageAnswer Show(platform::MessageKind, const std::string&, const std::string&) override {
      return platform::MessageAnswer::kOk;
    }
  };

  static std::string Host(const std::string& name) {
    return "/tmp/velmo-" + name + "-fuzz-" + std::to_string(getpid());
  }

  const std::string host_;
};
